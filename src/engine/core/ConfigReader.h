#pragma once

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// Resolves an object path written in content ("Child/Grand" from the loaded file's root,
// "/Root/Child" from the scene's roots, "." for the object itself).
using PathResolver = std::function<GameObject*(const std::string& path)>;

// Hands a component's configured fields to its Configure(). Every key read is marked; the loader
// refuses keys that no Configure read. Object references are recorded and resolved after the
// whole file was created.
class ConfigReader {
public:
    ConfigReader(const nlohmann::json& fields, std::string file, std::string object, std::string type);

    const nlohmann::json& Raw() const { return fields_; }
    bool Has(const std::string& key) const { return fields_.contains(key); }

    // Reads `key` into `out` when present (types: bool, ints, floats, std::string, enums (by
    // number), Vector2/3/4, Quaternion (Euler degrees), Color ([r,g,b(,a)] 0..1 or "#rrggbb(aa)"),
    // vectors of these). Absent keys leave the class default.
    template <class T>
    void Field(const std::string& key, T& out) {
        auto it = fields_.find(key);
        if (it == fields_.end()) return;
        used_.insert(key);
        try {
            Convert(*it, out);
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(key, e.what());
        }
    }

    // Reference fields: GameObject*, Transform*, Ref<GameObject>, Ref<T>/T* for a component type,
    // or std::vector of any of these. Resolved once the whole file exists.
    template <class T>
    void Reference(const std::string& key, T& out) {
        auto it = fields_.find(key);
        if (it == fields_.end()) return;
        used_.insert(key);
        if constexpr (IsVector<T>::value) {
            if (!it->is_array()) Fail(key, "expected a list of object paths");
            out.clear();
            out.resize(it->size());
            for (size_t i = 0; i < it->size(); ++i) Defer(key, (*it)[i], out[i]);
        } else {
            Defer(key, *it, out);
        }
    }

    // Marks a key as read without converting it (the component parses it itself from Raw()).
    void Consume(const std::string& key) { used_.insert(key); }

    [[noreturn]] void Fail(const std::string& key, const std::string& why) const;

    // Loader side.
    std::vector<std::string> UnusedKeys() const;
    struct PendingRef {
        std::string key;
        std::string path;
        std::function<bool(GameObject*)> assign;
    };
    std::vector<PendingRef>& PendingRefs() { return refs_; }
    const std::string& file() const { return file_; }
    const std::string& object() const { return object_; }
    const std::string& type() const { return type_; }

private:
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

    template <class T>
    void Defer(const std::string& key, const nlohmann::json& j, T& out);

    template <class T>
    static void Convert(const nlohmann::json& j, T& out) {
        if constexpr (IsVector<T>::value) {
            if (!j.is_array()) throw std::runtime_error("expected a list");
            out.clear();
            for (auto& e : j) {
                typename T::value_type v{};
                Convert(e, v);
                out.push_back(std::move(v));
            }
        } else if constexpr (std::is_same_v<T, bool>) {
            if (j.is_boolean())
                out = j.get<bool>();
            else if (j.is_number_integer())
                out = j.get<int>() != 0;
            else
                throw std::runtime_error("expected true or false");
        } else if constexpr (std::is_enum_v<T>) {
            if (!j.is_number_integer()) throw std::runtime_error("expected an integer");
            out = static_cast<T>(j.get<int>());
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) throw std::runtime_error("expected an integer");
            out = j.get<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) throw std::runtime_error("expected a number");
            out = j.get<T>();
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) throw std::runtime_error("expected a text");
            out = j.get<std::string>();
        } else {
            ConvertSpecial(j, out);
        }
    }
    static void ConvertSpecial(const nlohmann::json& j, Vector2& out);
    static void ConvertSpecial(const nlohmann::json& j, Vector3& out);
    static void ConvertSpecial(const nlohmann::json& j, Vector4& out);
    static void ConvertSpecial(const nlohmann::json& j, Quaternion& out);
    static void ConvertSpecial(const nlohmann::json& j, Color& out);
    static void ConvertSpecial(const nlohmann::json& j, nlohmann::json& out) { out = j; }

    static GameObject* AsObject(GameObject* g) { return g; }
    static Transform* AsTransform(GameObject* g);

    const nlohmann::json& fields_;
    std::string file_, object_, type_;
    std::set<std::string> used_;
    std::vector<PendingRef> refs_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
void ConfigReader::Defer(const std::string& key, const nlohmann::json& j, T& out) {
    if (j.is_null()) return;
    if (!j.is_string()) Fail(key, "expected an object path");
    std::string path = j.get<std::string>();
    std::function<bool(GameObject*)> assign;
    if constexpr (std::is_same_v<T, GameObject*>) {
        assign = [&out](GameObject* g) { return (out = g) != nullptr; };
    } else if constexpr (std::is_same_v<T, Transform*>) {
        assign = [&out](GameObject* g) { return (out = &g->transform()) != nullptr; };
    } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
        assign = [&out](GameObject* g) { return (out = g), true; };
    } else if constexpr (std::is_pointer_v<T>) {
        using C = std::remove_pointer_t<T>;
        static_assert(std::is_base_of_v<Component, C>, "reference fields name objects or components");
        assign = [&out](GameObject* g) { return (out = g->GetComponent<C>()) != nullptr; };
    } else {
        using C = std::remove_pointer_t<decltype(std::declval<T>().Get())>;
        static_assert(std::is_base_of_v<Component, C>, "reference fields name objects or components");
        assign = [&out](GameObject* g) {
            C* c = g->GetComponent<C>();
            out = c;
            return c != nullptr;
        };
    }
    refs_.push_back({key, std::move(path), std::move(assign)});
}
}  // namespace engine
