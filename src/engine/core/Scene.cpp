/*
 * Runs component hooks phase by phase over a flat list and takes objects apart in a fixed order. A
 * woken component goes from Awake to OnEnable to a queued Start, and the update passes call it
 * once it is started and enabled. Destruction marks first and queues, then FlushDestroyed disables
 * a subtree from the top and removes it from the bottom. Unregistering leaves a null hole in the
 * list instead of shifting it, so a pass that is walking by index keeps its place until Compact
 * closes the holes.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Errors in one component's hook are logged and do not stop the others; broken content
// (ContentError) still stops the program.
template <class F>
void Guard(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const ContentError&) {
        // This handler has to stand before the general one, which would swallow the error if
        // ContentError derives from std::exception.
        throw;
    } catch (const std::exception& e) {
        Log::Error("{} of a component on '{}' failed: {}", hook, c->gameObject().name, e.what());
    }
}
}  // namespace

Scene::Scene(World& world, std::string name) : world_(world), name_(std::move(name)) {}

Scene::~Scene() {
    Clear();
}

// The object enters as a root first, so with a parent given SetParent sees a former root and
// reports that to the owner. Passing false keeps the fresh local pose, which places the object at
// the parent's origin.
GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    objects_.push_back(std::move(obj));
    roots_.push_back(raw);
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

// For "A/B/C" the head is "A" and the root's transform looks up "B/C". Roots may share a name:
// when one lacks the rest of the path, the search goes on to the next.
GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name != head || r->IsDestroyed()) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::RegisterComponent(Component* c) {
    c->sceneIndex_ = static_cast<int>(components_.size());
    components_.push_back(c);
}

// The slot must still hold this component before it is cleared, so a stale index cannot wipe
// another's entry. The index becomes -1, which makes a second call harmless.
void Scene::UnregisterComponent(Component* c) {
    if (c->sceneIndex_ >= 0 && c->sceneIndex_ < static_cast<int>(components_.size()) &&
        components_[static_cast<size_t>(c->sceneIndex_)] == c) {
        components_[static_cast<size_t>(c->sceneIndex_)] = nullptr;
        ++tombstones_;
    }
    c->sceneIndex_ = -1;
}

void Scene::QueueStart(Component* c) {
    pendingStart_.emplace_back(c);
}

// Awake and OnEnable may add components, change children or switch the object off. The walk
// therefore uses copies of both lists and checks the active state again before each hook. Each
// flag is set before its hook runs, so a nested wake does not call the hook twice. A disabled
// component still gets Awake, but neither OnEnable nor a queued Start.
void Scene::WakeHierarchy(GameObject* obj) {
    if (!obj || obj->IsDestroyed() || !obj->activeInHierarchy()) return;
    std::vector<Component*> comps;
    for (auto& c : obj->components_) comps.push_back(c.get());
    for (Component* c : comps) {
        if (c->IsDestroyed() || !obj->activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            Guard(c, "Awake", [&] { c->Awake(); });
        }
        if (c->enabled_ && !c->enabledCalled_ && obj->activeInHierarchy() && !c->IsDestroyed()) {
            c->enabledCalled_ = true;
            Guard(c, "OnEnable", [&] { c->OnEnable(); });
            if (!c->started_) QueueStart(c);
        }
    }
    std::vector<Transform*> children = obj->transform().Children();
    for (Transform* ch : children) WakeHierarchy(&ch->gameObject());
}

// Builds nest, and the outermost finish does the waking. After two BeginBuild calls the first
// FinishBuild lowers the depth to 1 and wakes nothing; the second reaches 0 and wakes the root it
// was given.
void Scene::FinishBuild(GameObject* root) {
    if (buildDepth_ > 0) --buildDepth_;
    if (buildDepth_ == 0 && root) WakeHierarchy(root);
}

// Repeats until the queue stays empty, so components enabled by a Start hook get their own Start
// in the same call.
void Scene::RunStarts() {
    while (!pendingStart_.empty()) {
        auto pending = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : pending) {
            Component* c = ref.Get();
            // A component enabled twice before its Start is queued twice, and started_ drops the
            // second entry. One disabled in the meantime is skipped and is queued again when
            // WakeHierarchy next enables it.
            if (!c || c->started_ || !c->enabledCalled_) continue;
            c->started_ = true;
            Guard(c, "Start", [&] { c->Start(); });
        }
    }
}

void Scene::RunFixedUpdate() {
    // The count is taken up front, so components registered by a hook wait for the next pass.
    // Indexing matters too: registering can reallocate the vector and would invalidate iterators.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && !(c->keptHooks_ & Component::kKeptFixedUpdate) && c->started_ && c->enabledCalled_ &&
            !c->IsDestroyed())
            Guard(c, "FixedUpdate", [&] { c->FixedUpdate(); });
    }
}

void Scene::RunUpdate() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && !(c->keptHooks_ & Component::kKeptUpdate) && c->started_ && c->enabledCalled_ &&
            !c->IsDestroyed())
            Guard(c, "Update", [&] { c->Update(); });
    }
}

void Scene::RunLateUpdate() {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && !(c->keptHooks_ & Component::kKeptLateUpdate) && c->started_ && c->enabledCalled_ &&
            !c->IsDestroyed())
            Guard(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

// Marking covers the whole subtree, so a later request for a child of a queued object returns
// early. A child queued before its parent stays in the queue next to it, which FlushDestroyed
// allows for.
void Scene::QueueDestroy(GameObject* obj) {
    if (obj->IsDestroyed()) return;
    obj->MarkDestroyedRecursive();
    destroyQueue_.push_back(obj);
}

void Scene::QueueDestroy(Component* c) {
    if (c->IsDestroyed()) return;
    c->MarkDestroyed();
    componentDestroyQueue_.push_back(c);
}

void Scene::DisableTree(GameObject* obj) {
    for (auto& c : obj->components_) {
        Component* comp = c.get();
        // Clearing the flag before the hook keeps OnDisable paired with one OnEnable, even if the
        // hook leads back here.
        if (comp->enabledCalled_) {
            comp->enabledCalled_ = false;
            comp->StopAllRoutines();
            Guard(comp, "OnDisable", [&] { comp->OnDisable(); });
        }
    }
    for (Transform* child : std::vector<Transform*>(obj->transform().Children()))
        DisableTree(&child->gameObject());
}

void Scene::DestroyNow(GameObject* obj) {
    // The whole subtree is disabled before anything of it goes, parents first, so that a
    // parent's OnDisable still finds its children (its rows, its handles) alive.
    DisableTree(obj);
    DestroyTree(obj);
}

void Scene::DestroyTree(GameObject* obj) {
    // Children first, so a parent's OnDestroy still sees a consistent (empty) subtree.
    while (!obj->transform().Children().empty())
        DestroyTree(&obj->transform().Children().back()->gameObject());
    for (auto& c : obj->components_) {
        Component* comp = c.get();
        comp->StopAllRoutines();
        if (comp->awoken_) Guard(comp, "OnDestroy", [&] { comp->OnDestroy(); });
        UnregisterComponent(comp);
        // One queued for destruction (by an OnDisable of this subtree) goes now, with its object.
        if (!componentDestroyQueue_.empty()) std::erase(componentDestroyQueue_, comp);
    }
    if (obj->transform().GetParent())
        obj->transform().DetachFromParent();
    else
        RemoveRoot(obj);
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == obj; });
    if (it != objects_.end()) {
        // The owner is moved out and the gap filled from the back, so objects_ is already
        // consistent when the object is freed at the end of this block. The order of objects_
        // changes; sibling order of roots lives in roots_.
        std::unique_ptr<GameObject> owned = std::move(*it);
        *it = std::move(objects_.back());
        objects_.pop_back();
    }
}

void Scene::FlushDestroyed() {
    // Hooks may queue further destruction, so both queues are drained until neither holds
    // anything. Components go before objects, because removing an object frees its components and
    // would leave dangling entries in the component list being walked.
    while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            GameObject* owner = &c->gameObject();
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->StopAllRoutines();
                Guard(c, "OnDisable", [&] { c->OnDisable(); });
            }
            c->StopAllRoutines();
            if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
            UnregisterComponent(c);
            auto& v = owner->components_;
            auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
            if (it != v.end()) v.erase(it);
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (GameObject* o : objs) {
            // Skip objects already removed with a destroyed ancestor.
            bool present =
                std::any_of(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; });
            if (present) DestroyNow(o);
        }
    }
    // Compaction waits for more than 64 holes that also make up over a quarter of the list: 65
    // holes in 200 slots qualify (260 > 200), 65 in 300 do not. It moves components to new
    // indices, so it must not run inside an update pass.
    if (tombstones_ > 64 && tombstones_ * 4 > static_cast<int>(components_.size())) Compact();
}

void Scene::Compact() {
    std::vector<Component*> live;
    live.reserve(components_.size());
    for (Component* c : components_)
        if (c) {
            c->sceneIndex_ = static_cast<int>(live.size());
            live.push_back(c);
        }
    components_ = std::move(live);
    tombstones_ = 0;
}

// The trees are marked before any hook runs, so hooks see the other roots as destroyed too.
// DestroyNow takes each root out of roots_, which ends the loop. The queues are then dropped
// without following their pointers, as those objects are gone.
void Scene::Clear() {
    for (GameObject* r : std::vector<GameObject*>(roots_)) r->MarkDestroyedRecursive();
    while (!roots_.empty()) DestroyNow(roots_.back());
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
    pendingStart_.clear();
    components_.clear();
    tombstones_ = 0;
}

void Scene::AddRoot(GameObject* obj) {
    if (std::find(roots_.begin(), roots_.end(), obj) == roots_.end()) roots_.push_back(obj);
}
void Scene::RemoveRoot(GameObject* obj) {
    std::erase(roots_, obj);
}

// Hands over ownership alone; roots_ and components_ are left for the caller to update. Releasing
// A from [A, B, C] leaves [C, B], and an object not owned here yields null.
std::unique_ptr<GameObject> Scene::Release(GameObject* obj) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == obj; });
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    *it = std::move(objects_.back());
    objects_.pop_back();
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> obj) {
    objects_.push_back(std::move(obj));
}

}  // namespace engine
