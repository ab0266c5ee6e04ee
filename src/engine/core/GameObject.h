#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// A named node of a scene: tag, layer (0-31), active flag, a Transform and components.
// Objects are owned by their Scene; game code keeps Ref<GameObject> (or checks IsAlive).
class GameObject final : public Object {
public:
    std::string name;
    std::string tag = LayerTable::kUntagged;

    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    int layer() const { return layer_; }
    void SetLayer(int layer);
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every ancestor active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Enables or disables this object and, through the hierarchy, its descendants. Components
    // that become active get created (if never yet), then enabled; those that stop get disabled.
    void SetActive(bool value);

    // Adds a component. On an active object in a live scene it is created and enabled at once;
    // otherwise when the object first becomes active (or when its template finishes loading).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> c) { return AttachComponent(std::move(c)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !IsComponentDestroyed(*c)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !IsComponentDestroyed(*c)) out.push_back(p);
        return out;
    }
    // Self first, then descendants depth-first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* p = GetComponent<T>()) return p;
        for (Transform* ch : transform_.Children())
            if (T* p = ch->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Self first, then each ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->GetParent())
            if (T* p = t->gameObject().GetComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Active object by name, or by path "A/B" from a root; searches the active then the persistent scene.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // First active object anywhere carrying a component of type T.
    template <class T>
    static T* FindObjectOfType();
    template <class T>
    static std::vector<T*> FindObjectsOfType();

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class PrefabLoader;
    friend class World;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto p = dynamic_cast<T*>(c.get()); p && !IsComponentDestroyed(*c)) out.push_back(p);
        for (Transform* ch : transform_.Children())
            ch->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    static bool IsComponentDestroyed(const Component& c);
    Component* AttachComponent(std::unique_ptr<Component> c);
    void OnParentChanged(bool wasRoot, GameObject* newParent);
    void UpdateActiveInHierarchy();
    int RootSiblingIndex() const;
    void SetRootSiblingIndex(int index);
    void MoveToScene(Scene& scene);
    void MarkDestroyedRecursive();

    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
};

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace engine {
template <class T>
T* GameObject::FindObjectOfType() {
    for (Scene* s : World::Current().LoadedScenes())
        for (GameObject* root : s->Roots())
            if (T* p = root->GetComponentInChildren<T>(false)) return p;
    return nullptr;
}
template <class T>
std::vector<T*> GameObject::FindObjectsOfType() {
    std::vector<T*> out;
    for (Scene* s : World::Current().LoadedScenes())
        for (GameObject* root : s->Roots()) root->CollectInChildren<T>(out, false);
    return out;
}
}  // namespace engine
