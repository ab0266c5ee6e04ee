/*
 * Converts JSON values into math types and colours, and reports what went wrong or was left
 * unread. The converters throw plain runtime errors that know nothing of their field; the Field
 * template catches these and passes the text to Fail, which adds the file, object, component and
 * key. Keys marked as used while reading are what UnusedKeys later compares against, so it is
 * meaningful only after Configure has run.
 */
#include "engine/core/ConfigReader.h"

#include <cstdlib>

namespace engine {

// Only a reference to `fields` is kept, so the JSON must outlive the reader.
ConfigReader::ConfigReader(const nlohmann::json& fields, std::string file, std::string object, std::string type)
    : fields_(fields), file_(std::move(file)), object_(std::move(object)), type_(std::move(type)) {}

void ConfigReader::Fail(const std::string& key, const std::string& why) const {
    throw ContentError(file_ + ": object '" + object_ + "': component " + type_ + ": field '" + key + "': " + why);
}

// The "type" entry is never reported, even though no field read marks it.
std::vector<std::string> ConfigReader::UnusedKeys() const {
    std::vector<std::string> out;
    for (auto it = fields_.begin(); it != fields_.end(); ++it)
        if (it.key() != "type" && !used_.count(it.key())) out.push_back(it.key());
    return out;
}

static float Num(const nlohmann::json& j) {
    if (!j.is_number()) throw std::runtime_error("expected numbers");
    return j.get<float>();
}

void ConfigReader::ConvertSpecial(const nlohmann::json& j, Vector2& out) {
    if (!j.is_array() || j.size() != 2) throw std::runtime_error("expected [x, y]");
    out = {Num(j[0]), Num(j[1])};
}
void ConfigReader::ConvertSpecial(const nlohmann::json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) throw std::runtime_error("expected [x, y, z]");
    out = {Num(j[0]), Num(j[1]), Num(j[2])};
}
void ConfigReader::ConvertSpecial(const nlohmann::json& j, Vector4& out) {
    if (!j.is_array() || j.size() != 4) throw std::runtime_error("expected [x, y, z, w]");
    out = {Num(j[0]), Num(j[1]), Num(j[2]), Num(j[3])};
}
// Takes three Euler angles, not four quaternion components; a list of four is refused.
void ConfigReader::ConvertSpecial(const nlohmann::json& j, Quaternion& out) {
    Vector3 e;
    ConvertSpecial(j, e);
    out = math::Euler(e);
}
// "#ff8000" gives 1, about 0.502, 0 and alpha 1. Lists are taken as they stand, without division
// by 255, and also default to alpha 1.
void ConfigReader::ConvertSpecial(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (s.size() != 7 && s.size() != 9) throw std::runtime_error("expected #rrggbb or #rrggbbaa");
        if (s[0] != '#') throw std::runtime_error("expected #rrggbb or #rrggbbaa");
        auto hex = [&](size_t i) {
            char* end = nullptr;
            std::string part = s.substr(i, 2);
            long v = std::strtol(part.c_str(), &end, 16);
            // strtol stops at the first character it cannot use, so a leftover one, as in "1g", is
            // an error.
            if (!end || *end) throw std::runtime_error("bad hex colour");
            return static_cast<float>(v) / 255.f;
        };
        out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw std::runtime_error("expected [r, g, b(, a)]");
    out = {Num(j[0]), Num(j[1]), Num(j[2]), j.size() == 4 ? Num(j[3]) : 1.f};
}

Transform* ConfigReader::AsTransform(GameObject* g) { return g ? &g->transform() : nullptr; }

}  // namespace engine
