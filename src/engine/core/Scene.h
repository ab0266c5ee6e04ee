#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Component;
class Transform;
class World;

// Owns a set of GameObjects and runs their components' hooks phase by phase. Structural changes
// (destroying objects or components) are deferred to the end of the frame.
class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    World& world() const { return world_; }

    // Creates an empty active object (a root when `parent` is null).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    const std::vector<GameObject*>& Roots() const { return roots_; }
    // Root object by name, or by path "Root/Child".
    GameObject* Find(std::string_view nameOrPath) const;
    size_t ObjectCount() const { return objects_.size(); }

    // While building (template or scene loading), added components are not woken; FinishBuild
    // wakes the built hierarchy (Awake, OnEnable) in depth-first order.
    void BeginBuild() { ++buildDepth_; }
    void FinishBuild(GameObject* root);
    bool building() const { return buildDepth_ > 0; }

    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Destroys everything queued for destruction this frame.
    void FlushDestroyed();
    // Destroys every object now (scene unload).
    void Clear();

private:
    friend class GameObject;
    friend class Component;
    friend class World;

    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* c);
    void DestroyNow(GameObject* obj);
    // DestroyNow's two passes: every OnDisable of the subtree, parents first; then the subtree
    // goes, children first.
    void DisableTree(GameObject* obj);
    void DestroyTree(GameObject* obj);
    void WakeHierarchy(GameObject* obj);
    void AddRoot(GameObject* obj);
    void RemoveRoot(GameObject* obj);
    std::unique_ptr<GameObject> Release(GameObject* obj);
    void Adopt(std::unique_ptr<GameObject> obj);
    void Compact();

    World& world_;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    int buildDepth_ = 0;
    int tombstones_ = 0;
};

}  // namespace engine
