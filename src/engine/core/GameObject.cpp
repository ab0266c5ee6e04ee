/*
 * Keeps a node's place in its scene and the life hooks of its components in step with the
 * hierarchy. Attaching a component, switching the active flag and changing the parent lead to the
 * same guarded sequence: Awake once, OnEnable on each activation, then a queued Start. The flags
 * awoken_, enabledCalled_ and started_ on the component record how far it has come, and no hook
 * runs from here while the scene is building. The static searches walk the trees of the loaded
 * scenes with an explicit stack.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene), transform_(*this) {}

// Defaulted here because destroying the unique_ptrs in components_ needs the complete Component
// type.
GameObject::~GameObject() = default;

bool GameObject::IsComponentDestroyed(const Component& c) {
    return c.IsDestroyed();
}

// Out-of-range layers are pulled to the nearest end: 40 becomes 31, -1 becomes 0.
void GameObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    scene_->RegisterComponent(raw);
    if (!scene_->building() && activeInHierarchy_ && !IsDestroyed()) {
        if (!raw->awoken_) {
            // Set before the hook, so that an Awake which toggles the object's active state does
            // not run a second time.
            raw->awoken_ = true;
            raw->Awake();
        }
        // Awake may have disabled, destroyed or already enabled the component, or deactivated the
        // object, so every condition is read afresh.
        if (raw->enabled_ && !raw->enabledCalled_ && activeInHierarchy_ && !raw->IsDestroyed()) {
            raw->enabledCalled_ = true;
            raw->OnEnable();
            if (!raw->started_) scene_->QueueStart(raw);
        }
    }
    return raw;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    UpdateActiveInHierarchy();
}

void GameObject::UpdateActiveInHierarchy() {
    Transform* p = transform_.GetParent();
    bool now = activeSelf_ && (p ? p->gameObject().activeInHierarchy_ : true);
    // Descendants depend on this value alone, so an unchanged one ends the walk. Example:
    // SetActive(true) under an inactive parent changes activeSelf_, but `now` stays false and no
    // hook runs.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    bool live = !scene_->building() && !IsDestroyed();
    if (live) {
        // Copy: hooks may add components.
        std::vector<Component*> comps;
        comps.reserve(components_.size());
        for (auto& c : components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->IsDestroyed()) continue;
            if (now) {
                // An earlier hook in this loop deactivated the object again; the nested call has
                // already disabled what was enabled, so the rest must not wake.
                if (!activeInHierarchy_) break;
                if (!c->awoken_) {
                    c->awoken_ = true;
                    c->Awake();
                }
                if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
                    c->enabledCalled_ = true;
                    c->OnEnable();
                    if (!c->started_) scene_->QueueStart(c);
                }
            } else if (c->enabledCalled_) {
                // Only a component that got OnEnable gets OnDisable, and clearing the flag first
                // keeps the pair matched if the hook changes the active state.
                c->enabledCalled_ = false;
                c->StopAllRoutines();
                c->OnDisable();
            }
        }
    }
    // Copied after the hooks above, which may have changed the children, and because the
    // children's own hooks may do so during the loop.
    std::vector<Transform*> children = transform_.Children();
    for (Transform* ch : children) ch->gameObject().UpdateActiveInHierarchy();
}

void GameObject::OnParentChanged(bool wasRoot, GameObject* newParent) {
    // The root lists are corrected while scene_ still names the old scene; only then may the
    // subtree move. The final update applies the new parent's active state, so an active object
    // placed under an inactive one is disabled.
    if (wasRoot && newParent) scene_->RemoveRoot(this);
    if (!wasRoot && !newParent) scene_->AddRoot(this);
    if (newParent && &newParent->scene() != scene_) MoveToScene(newParent->scene());
    UpdateActiveInHierarchy();
}

int GameObject::RootSiblingIndex() const {
    auto& roots = scene_->roots_;
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void GameObject::SetRootSiblingIndex(int index) {
    auto& roots = scene_->roots_;
    auto it = std::find(roots.begin(), roots.end(), this);
    if (it == roots.end()) return;
    roots.erase(it);
    // Clamped after the erase, when the list is one shorter: moving A in A, B, C to index 5 gives
    // 2 and the order B, C, A.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

void GameObject::MoveToScene(Scene& target) {
    if (&target == scene_) return;
    Scene& from = *scene_;
    bool isRoot = transform_.GetParent() == nullptr;
    if (isRoot) from.RemoveRoot(this);
    // The subtree is gathered before anything moves. Each object then leaves the old scene's
    // ownership and enters the new one's without any hook running.
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (Transform* ch : o->transform_.Children()) stack.push_back(&ch->gameObject());
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) from.UnregisterComponent(c.get());
        auto owned = from.Release(o);
        o->scene_ = &target;
        target.Adopt(std::move(owned));
        for (auto& c : o->components_) {
            target.RegisterComponent(c.get());
            // A component that is enabled but not yet started still owes its Start, which the new
            // scene must now deliver.
            if (c->enabledCalled_ && !c->started_) target.QueueStart(c.get());
        }
    }
    if (isRoot) target.AddRoot(this);
}

// Only marks the object, its components and its descendants; nothing is freed and no hook runs
// here.
void GameObject::MarkDestroyedRecursive() {
    if (IsDestroyed()) return;
    MarkDestroyed();
    for (auto& c : components_) c->MarkDestroyed();
    for (Transform* ch : transform_.Children()) ch->gameObject().MarkDestroyedRecursive();
}

static GameObject* FindInScene(Scene& s, std::string_view nameOrPath) {
    // Any slash makes the text a path, so an object whose own name contains one cannot be found by
    // that name.
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view p = nameOrPath;
        if (!p.empty() && p.front() == '/') p.remove_prefix(1);
        GameObject* g = s.Find(p);
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    // Roots and children are pushed in reverse so the first sibling is popped first: roots A
    // (child C) and B are visited A, C, B. An inactive or destroyed object hides its whole
    // subtree.
    std::vector<GameObject*> stack(s.Roots().rbegin(), s.Roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy() || o->IsDestroyed()) continue;
        if (o->name == nameOrPath) return o;
        auto& ch = o->transform().Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    for (Scene* s : World::Current().LoadedScenes())
        if (GameObject* g = FindInScene(*s, nameOrPath)) return g;
    return nullptr;
}

// Appends matches in the same depth-first order as FindInScene; with `firstOnly` it stops at the
// first one.
static void CollectTagged(Scene& s, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
    std::vector<GameObject*> stack(s.Roots().rbegin(), s.Roots().rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy() || o->IsDestroyed()) continue;
        if (o->tag == tag) {
            out.push_back(o);
            if (firstOnly) return;
        }
        auto& ch = o->transform().Children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : World::Current().LoadedScenes()) {
        CollectTagged(*s, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (Scene* s : World::Current().LoadedScenes()) CollectTagged(*s, tag, out, false);
    return out;
}

}  // namespace engine
