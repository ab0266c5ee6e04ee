/*
 * Reads one JSON object of a content file and turns wrong input into a ContentError that names the
 * file and the place in it. Reading a member records its key in used_, and readers for nested
 * objects are kept in children_. Finish walks both and refuses the first key nobody read, so it
 * must come after all reads. The ConvertSpecial overloads turn JSON values into vectors, rotations
 * and colours.
 */
#include "engine/core/JsonReader.h"

#include <cstdlib>

#include <fmt/format.h>

namespace engine {

namespace {

// A static value, so List can return a reference for a missing key that stays valid after the
// call.
const nlohmann::json& EmptyList() {
    static const nlohmann::json empty = nlohmann::json::array();
    return empty;
}

// Integers pass as well as fractions; strings, booleans and null are refused.
float Num(const nlohmann::json& j) {
    if (!j.is_number()) throw std::runtime_error("expected numbers");
    return j.get<float>();
}

}  // namespace

JsonReader::JsonReader(const nlohmann::json& value, std::string file, std::string context)
    : value_(value), file_(std::move(file)), context_(std::move(context)) {
    // Checked in the body because Fail needs file_ and context_ to be set already.
    if (!value_.is_object()) Fail("expected an object");
}

std::string JsonReader::Inside(const std::string& context, const std::string& part) {
    return context.empty() ? part : context + ": " + part;
}

void JsonReader::Fail(const std::string& key, const std::string& why) const {
    Fail("field '" + key + "': " + why);
}

// The parts run from the outside in, as in "file: context: field 'speed': missing".
void JsonReader::Fail(const std::string& why) const {
    throw ContentError(file_ + ": " + Inside(context_, why));
}

// Listing the keys does not count as reading them, so Finish still refuses those not read
// otherwise.
std::vector<std::string> JsonReader::Keys() const {
    std::vector<std::string> keys;
    for (auto it = value_.begin(); it != value_.end(); ++it) keys.push_back(it.key());
    return keys;
}

// Tests presence only: a key whose value is null passes.
void JsonReader::Require(std::initializer_list<std::string_view> keys) const {
    for (std::string_view key : keys)
        if (!value_.contains(key)) Fail(std::string(key), "missing");
}

// Lets content carry a note under "comment"; the text is read and dropped.
void JsonReader::Comment() {
    std::string note;
    Field("comment", note);
}

// A missing key gives an empty list, while a present value of another type, null included, fails.
const nlohmann::json& JsonReader::List(const std::string& key) {
    auto it = value_.find(key);
    if (it == value_.end()) return EmptyList();
    used_.insert(key);
    if (!it->is_array()) Fail(key, "expected a list");
    return *it;
}

JsonReader& JsonReader::Object(const std::string& key) {
    Require({key});
    used_.insert(key);
    const nlohmann::json& member = value_.at(key);
    if (!member.is_object()) Fail(key, "expected an object");
    // The child is stored here rather than returned by value, so that Finish can check its keys
    // too.
    return children_.emplace_back(member, file_, Inside(context_, key));
}

std::vector<std::reference_wrapper<JsonReader>> JsonReader::Objects(const std::string& key,
                                                                    const std::string& label) {
    const nlohmann::json& list = List(key);
    std::vector<std::reference_wrapper<JsonReader>> out;
    out.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& e = list[i];
        std::string part = key + "[" + std::to_string(i) + "]";
        // The label only makes messages easier to place: element 1 of "waves" with the name "boss"
        // becomes waves[1] "boss". An element that is not an object gets no label and then fails
        // in the child's constructor.
        if (!label.empty() && e.is_object()) {
            auto named = e.find(label);
            if (named != e.end() && named->is_string()) part += " \"" + named->get<std::string>() + "\"";
        }
        out.emplace_back(children_.emplace_back(e, file_, Inside(context_, part)));
    }
    return out;
}

void JsonReader::Finish() {
    if (auto unused = UnusedKeys(); !unused.empty()) Fail(unused.front(), "unknown field");
    for (JsonReader& child : children_) child.Finish();
}

std::vector<std::string> JsonReader::UnusedKeys() const {
    std::vector<std::string> out;
    for (auto it = value_.begin(); it != value_.end(); ++it)
        if (!used_.count(it.key())) out.push_back(it.key());
    return out;
}

std::string JsonReader::Number(double v) {
    return fmt::format("{}", v);
}
// Kept apart from the double version so that 0.1f prints as 0.1 and not with the extra digits of
// its widened value.
std::string JsonReader::Number(float v) {
    return fmt::format("{}", v);
}

void JsonReader::ConvertSpecial(const nlohmann::json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2) throw std::runtime_error("expected [x, y]");
    out = {Num(j[0]), Num(j[1])};
}
void JsonReader::ConvertSpecial(const nlohmann::json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("expected [x, y, z]");
    out = {Num(j[0]), Num(j[1]), Num(j[2])};
}
void JsonReader::ConvertSpecial(const nlohmann::json& j, Vector4& out) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error("expected [x, y, z, w]");
    out = {Num(j[0]), Num(j[1]), Num(j[2]), Num(j[3])};
}
// A rotation is written as three Euler angles; a list of four quaternion components is refused.
void JsonReader::ConvertSpecial(const nlohmann::json& j, Quaternion& out) {
    Vector3 e;
    ConvertSpecial(j, e);
    out = math::Euler(e);
}
void JsonReader::ConvertSpecial(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            throw std::runtime_error("'" + s + "' is not #rrggbb or #rrggbbaa");
        // Reads two hex digits as 0 to 1, so "#ff8000" gives 1, about 0.502 and 0, with alpha 1.
        // The end pointer catches "1g"; signs and a leading space need their own test because
        // strtol accepts them, and "+f" would read as 15.
        auto hex = [&](size_t i) {
            char* end = nullptr;
            std::string part = s.substr(i, 2);
            long v = std::strtol(part.c_str(), &end, 16);
            if (!end || *end || part[0] == '-' || part[0] == '+' || part[0] == ' ')
                throw std::runtime_error("'" + s + "' is not #rrggbb or #rrggbbaa");
            return static_cast<float>(v) / 255.f;
        };
        out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw std::runtime_error("expected [r, g, b(, a)]");
    // List components are taken as written, neither divided by 255 nor clamped; a missing alpha
    // means opaque.
    out = {Num(j[0]), Num(j[1]), Num(j[2]), j.size() == 4 ? Num(j[3]) : 1.f};
}

}  // namespace engine
