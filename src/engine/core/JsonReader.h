#pragma once

#include <functional>
#include <initializer_list>
#include <limits>
#include <list>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/Math.h"

namespace engine {

// Reads one JSON object of a content file. Every member read is marked; Finish() refuses the
// members nothing read, so a typo in content never passes silently. Every refusal is a
// ContentError of one form:
//     <file>: <context>: field '<member>': <why>
// where the context names the object inside the file (for example "object 'Barrel': component
// Rigidbody: pieces[3] \"wall\""). A member that is absent reads as "missing", one of another
// type as "expected ...", an out-of-range number as "<value> is outside <low>..<high>" and an
// unread one as "unknown field".
//
// Types read: bool (or an integer, 0 is false), integers (refused when the number does not fit
// the field's type, never narrowed), floats, std::string, enums (by number), Vector2/3/4,
// Quaternion (Euler degrees [x, y, z]), Color ([r, g, b(, a)] 0..1 or "#rrggbb(aa)"),
// nlohmann::json (taken as is) and std::vector of any of these.
//
// Nested objects get readers of their own, owned by this one; Finish() finishes them too, so a
// loader may finish a child early (to refuse its typos before checking what it read) or leave it
// to the top reader. The JSON value must outlive the reader.
class JsonReader {
public:
    // `value` must be an object; `context` may be empty (the file's top object).
    JsonReader(const nlohmann::json& value, std::string file, std::string context = {});
    JsonReader(JsonReader&&) = default;
    JsonReader(const JsonReader&) = delete;
    JsonReader& operator=(const JsonReader&) = delete;
    JsonReader& operator=(JsonReader&&) = delete;

    const nlohmann::json& Raw() const { return value_; }
    bool Has(const std::string& key) const { return value_.contains(key); }
    const std::string& file() const { return file_; }
    const std::string& context() const { return context_; }
    // Member names in file order, for objects keyed by name; reading them marks them.
    std::vector<std::string> Keys() const;

    // Reads `key` into `out` when present; an absent member leaves `out` as it is. True when read.
    template <class T>
    bool Field(const std::string& key, T& out) {
        auto it = value_.find(key);
        if (it == value_.end()) return false;
        used_.insert(key);
        try {
            Convert(*it, out);
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(key, e.what());
        }
        return true;
    }
    // The same, refusing a number outside [low, high].
    template <class T>
    bool Field(const std::string& key, T& out, std::type_identity_t<T> low, std::type_identity_t<T> high) {
        static_assert(std::is_arithmetic_v<T>, "ranges are for numbers");
        T v = out;
        if (!Field(key, v)) return false;
        if (v < low || v > high) Fail(key, Outside(v, low, high));
        out = v;
        return true;
    }
    // Members that must be present.
    template <class T>
    void Required(const std::string& key, T& out) {
        Require({key});
        Field(key, out);
    }
    template <class T>
    void Required(const std::string& key, T& out, std::type_identity_t<T> low, std::type_identity_t<T> high) {
        Require({key});
        Field(key, out, low, high);
    }
    template <class T>
    T Required(const std::string& key) {
        T out{};
        Required(key, out);
        return out;
    }
    // Refuses the first of `keys` that is absent.
    void Require(std::initializer_list<std::string_view> keys) const;

    // A text member naming one of `choices`, stored as its value.
    template <class E>
    bool Choice(const std::string& key, E& out,
                std::initializer_list<std::pair<std::string_view, E>> choices) {
        std::string name;
        if (!Field(key, name)) return false;
        for (const auto& [n, v] : choices)
            if (n == name) {
                out = v;
                return true;
            }
        std::string list;
        for (const auto& c : choices) list += (list.empty() ? "" : ", ") + std::string(c.first);
        Fail(key, "'" + name + "' is not one of " + list);
    }

    // An author's note: an optional text "comment" that nothing reads.
    void Comment();

    // A list member taken as raw elements (an empty list when absent).
    const nlohmann::json& List(const std::string& key);
    // A required object member, read by a reader of its own ("<context>: <key>").
    JsonReader& Object(const std::string& key);
    // A list of objects (none when absent), each read by a reader of its own
    // ("<context>: <key>[i]", followed by its `label` member when that is a text).
    std::vector<std::reference_wrapper<JsonReader>> Objects(const std::string& key,
                                                            const std::string& label = {});

    // Marks a member read without converting it (the caller parses it from Raw()).
    void Consume(const std::string& key) { used_.insert(key); }

    // "<file>: <context>: field '<key>': <why>".
    [[noreturn]] void Fail(const std::string& key, const std::string& why) const;
    // "<file>: <context>: <why>", for faults of the object as a whole.
    [[noreturn]] void Fail(const std::string& why) const;

    // Refuses the first member nothing read, here or in any reader this one handed out (so it
    // comes once those were read).
    void Finish();
    // This object's members nothing read yet.
    std::vector<std::string> UnusedKeys() const;

    // Joins a context and the part inside it.
    static std::string Inside(const std::string& context, const std::string& part);

protected:
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

private:
    template <class T>
    static void Convert(const nlohmann::json& j, T& out) {
        if constexpr (IsVector<T>::value) {
            if (!j.is_array()) throw std::runtime_error("expected a list");
            T values;
            values.reserve(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                typename T::value_type v{};
                try {
                    Convert(j[i], v);
                } catch (const std::exception& e) {
                    throw std::runtime_error("[" + std::to_string(i) + "]: " + e.what());
                }
                values.push_back(std::move(v));
            }
            out = std::move(values);
        } else if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean())
                out = j.get<bool>();
            else if (j.is_number_integer())
                out = j.get<int64_t>() != 0;
            else
                throw std::runtime_error("expected true or false");
        } else if constexpr (std::is_enum_v<T>) {
            std::underlying_type_t<T> v{};
            Convert(j, v);
            out = static_cast<T>(v);
        } else if constexpr (std::is_integral_v<T>) {
            // Checked before narrowing: a number too large for its field is refused, never wrapped.
            if (!j.is_number_integer()) throw std::runtime_error("expected an integer");
            if (j.is_number_unsigned()) {
                const auto v = j.get<uint64_t>();
                if (!std::in_range<T>(v))
                    throw std::runtime_error(Number(v) + " is more than " + Number(Max<T>()));
                out = static_cast<T>(v);
            } else {
                const auto v = j.get<int64_t>();
                if (!std::in_range<T>(v))
                    throw std::runtime_error(v < 0 ? Number(v) + " is less than " + Number(Lowest<T>())
                                                   : Number(v) + " is more than " + Number(Max<T>()));
                out = static_cast<T>(v);
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) throw std::runtime_error("expected a number");
            const double v = j.get<double>();
            if (v > Max<T>()) throw std::runtime_error(Number(v) + " is more than " + Number(Max<T>()));
            if (v < Lowest<T>()) throw std::runtime_error(Number(v) + " is less than " + Number(Lowest<T>()));
            out = static_cast<T>(v);
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) throw std::runtime_error("expected a text");
            out = j.get<std::string>();
        } else if constexpr (std::is_same_v<T, nlohmann::json>) {
            out = j;
        } else {
            ConvertSpecial(j, out);
        }
    }
    static void ConvertSpecial(const nlohmann::json& j, Vector2& out);
    static void ConvertSpecial(const nlohmann::json& j, Vector3& out);
    static void ConvertSpecial(const nlohmann::json& j, Vector4& out);
    static void ConvertSpecial(const nlohmann::json& j, Quaternion& out);
    static void ConvertSpecial(const nlohmann::json& j, Color& out);

    template <class T>
    static constexpr T Lowest() {
        return std::numeric_limits<T>::lowest();
    }
    template <class T>
    static constexpr T Max() {
        return std::numeric_limits<T>::max();
    }
    // A bound that is the type's own limit goes unsaid.
    template <class T>
    static std::string Outside(T value, T low, T high) {
        if (high == Max<T>()) return Number(value) + " is less than " + Number(low);
        if (low == Lowest<T>()) return Number(value) + " is more than " + Number(high);
        return Number(value) + " is outside " + Number(low) + ".." + Number(high);
    }
    static std::string Number(double v);
    static std::string Number(float v);
    static std::string Number(int64_t v) { return std::to_string(v); }
    static std::string Number(uint64_t v) { return std::to_string(v); }
    template <class T>
    static std::string Number(T v) {
        if constexpr (std::is_signed_v<T>)
            return Number(static_cast<int64_t>(v));
        else
            return Number(static_cast<uint64_t>(v));
    }

    const nlohmann::json& value_;
    std::string file_, context_;
    std::set<std::string> used_;
    // Readers of nested objects; a list, so references to them stay valid.
    std::list<JsonReader> children_;
};

}  // namespace engine
