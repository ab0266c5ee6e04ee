#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReader.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Component;

// Resolves an object path written in content ("Child/Grand" from the loaded file's root,
// "/Root/Child" from the scene's roots, "." for the object itself).
using PathResolver = std::function<GameObject*(const std::string& path)>;

// Hands a component's configured fields to its Configure(): a JsonReader over the component's
// entry whose context names the object and the component type. The loader refuses keys that no
// Configure read (Finish). Object references are recorded and resolved after the whole file was
// created.
class ConfigReader : public JsonReader {
public:
    // Context "object '<object>': component <type>".
    ConfigReader(const nlohmann::json& fields, std::string file, std::string object, std::string type);
    // Fields outside any object entry (a scene's settings); `context` names them.
    ConfigReader(const nlohmann::json& fields, std::string file, std::string context);

    // Reference fields: GameObject*, Transform*, Ref<GameObject>, Ref<T>/T* for a component type,
    // or std::vector of any of these. Resolved once the whole file exists.
    template <class T>
    void Reference(const std::string& key, T& out) {
        auto it = Raw().find(key);
        if (it == Raw().end()) return;
        Consume(key);
        if constexpr (IsVector<T>::value) {
            if (!it->is_array()) Fail(key, "expected a list of object paths");
            out.clear();
            out.resize(it->size());
            for (size_t i = 0; i < it->size(); ++i) Defer(key, (*it)[i], out[i]);
        } else {
            Defer(key, *it, out);
        }
    }

    // Loader side.
    struct PendingRef {
        std::string key;
        std::string path;
        std::function<bool(GameObject*)> assign;
    };
    std::vector<PendingRef>& PendingRefs() { return refs_; }

private:
    template <class T>
    void Defer(const std::string& key, const nlohmann::json& j, T& out);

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
