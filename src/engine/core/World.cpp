/*
 * Drives one frame of the engine and holds the clock, the scenes and the systems together. Step
 * advances the clock, runs starts and fixed steps, then updates, routines, late updates and
 * rendering, and last carries out queued destruction and end-of-frame functions. The clock is
 * static state shared with Time's readers, and a global pointer names the current world for the
 * free functions below.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Time::State Time::s_{};

static World* g_current = nullptr;

// The world that was current is remembered and restored by the destructor, so nested worlds must
// be destroyed in reverse order of creation.
World::World() : previous_(g_current) {
    Time::s_ = Time::State{};
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    active_ = std::make_unique<Scene>(*this, "Untitled");
    g_current = this;
}

// Systems hear of each unloading while its objects still exist. The global pointer is restored
// last, so hooks run by Clear can still reach this world. Systems are removed last added first.
World::~World() {
    for (auto& s : systems_) s.system->OnSceneUnloading(*active_);
    active_->Clear();
    for (auto& s : systems_) s.system->OnSceneUnloading(*persistent_);
    persistent_->Clear();
    routines_.StopAll();
    active_.reset();
    persistent_.reset();
    while (!systems_.empty()) systems_.pop_back();
    g_current = previous_;
}

World& World::Current() {
    if (!g_current) throw std::logic_error("no engine world is running");
    return *g_current;
}
bool World::HasCurrent() {
    return g_current != nullptr;
}

void World::ResetClock() {
    Time::s_ = Time::State{};
}

void World::Step(float realDelta) {
    auto& t = Time::s_;
    ++t.frameCount;
    float unscaled = std::max(0.f, realDelta);
    t.realTime += unscaled;
    t.unscaledDeltaTime = unscaled;
    // Real time takes the full delta while game time takes the capped one: at time scale 0.5 a
    // frame of 0.5 s adds about 0.167 s of game time with the default cap.
    float capped = std::min(unscaled, t.maximumDeltaTime);
    t.frameDelta = capped * t.timeScale;
    Scene* scenes[2] = {active_.get(), persistent_.get()};
    // Systems are walked by index: one that a phase adds (the tween manager, made by the first
    // tween) is appended and must not invalidate the walk.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->BeginFrame();

    for (Scene* s : scenes) s->RunStarts();

    fixedAccumulator_ += t.frameDelta;
    float fixedStart = static_cast<float>(t.time);
    (void)fixedStart;
    int steps = 0;
    // A frame delta of 0.05 with a step of 0.02 runs two steps and carries about 0.01 over. At
    // most 16 steps run, and reaching that number discards the remainder, so a slow frame does not
    // pile up work for the next.
    while (fixedAccumulator_ >= t.fixedDeltaTime && t.timeScale > 0 && steps < 16) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        ++steps;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        for (Scene* s : scenes) s->RunFixedUpdate();
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->FixedStep(t.fixedDeltaTime);
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = false;
        // Components enabled during this step get their Start before the next one.
        for (Scene* s : scenes) s->RunStarts();
    }
    if (steps == 16) fixedAccumulator_ = 0;

    // Game time moves after the fixed steps, which therefore still read the previous frame's time.
    // The steps also overwrote deltaTime, so it is set back to the frame's value.
    t.time += t.frameDelta;
    t.deltaTime = t.frameDelta;

    for (Scene* s : scenes) s->RunStarts();
    for (Scene* s : scenes) s->RunUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Update();

    routines_.RunFramePhase(t.time, t.realTime, t.frameCount);
    RunDelayedDestroys();

    for (Scene* s : scenes) s->RunLateUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->LateUpdate();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i].system->Render();

    routines_.RunEndOfFramePhase();

    active_->FlushDestroyed();
    persistent_->FlushDestroyed();

    // Moving the list out first means that a function queued by one of these waits for the next
    // frame.
    auto pending = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : pending) fn();
}

void World::RunDelayedDestroys() {
    if (delayed_.empty()) return;
    double now = Time::s_.time;
    std::vector<DelayedDestroy> keep;
    std::vector<GameObject*> due;
    for (auto& d : delayed_) {
        if (!d.obj) continue;
        // The routines' slack: a sum of float frame deltas may fall just short.
        if (d.at <= now + 1e-5)
            due.push_back(d.obj.Get());
        else
            keep.push_back(d);
    }
    // The list is replaced before the due objects are passed on with delay 0, which queues them
    // for this frame's flush.
    delayed_ = std::move(keep);
    for (GameObject* g : due) Destroy(g, 0);
}

void World::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->IsDestroyed()) return;
    if (delay > 0) {
        // The deadline is in game time, so it stands still at time scale 0. The object stays
        // unmarked until then, and the Ref lets an entry be dropped if the object goes earlier.
        delayed_.push_back({Ref<GameObject>(obj), Time::s_.time + delay});
        return;
    }
    obj->scene().QueueDestroy(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->IsDestroyed()) return;
    c->gameObject().scene().QueueDestroy(c);
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The whole tree moves, even when a child is passed in.
    Transform* root = obj->transform().Root();
    root->gameObject().MoveToScene(*persistent_);
}

Scene& World::ReplaceActiveScene(std::string name) {
    return ReplaceActiveScene(std::make_unique<Scene>(*this, std::move(name)));
}

Scene& World::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
    if (!scene || &scene->world() != this)
        throw std::logic_error("a scene can only become active in its own world");
    for (auto& s : systems_) s.system->OnSceneUnloading(*active_);
    // The old scene is cleared while it is still the active one, so its hooks do not meet the new
    // scene early.
    active_->Clear();
    active_ = std::move(scene);
    return *active_;
}

void Destroy(GameObject* obj, float delay) {
    World::Current().Destroy(obj, delay);
}
void Destroy(Component* c) {
    World::Current().Destroy(c);
}
void DontDestroyOnLoad(GameObject* obj) {
    World::Current().DontDestroyOnLoad(obj);
}

}  // namespace engine
