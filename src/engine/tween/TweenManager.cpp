/*
 * Holds the tweens of one world and steps them once per Update. Add stamps a core and appends it,
 * Update advances the cores that are due, and Sweep then drops the killed and nested ones. The
 * calls that kill, pause or resume in bulk change the cores but leave tweens_ as it is, so they
 * can run from a callback without shifting the indices Update is walking.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/tween/TweenCore.h"

namespace engine {

TweenManager::~TweenManager() {
    // Handles may outlive the world: leave them holding inert cores, not live closures.
    for (auto& t : tweens_) t->Release();
}

// Does not check that a world exists, so code that may run without one goes through Find, which
// also creates nothing.
TweenManager& TweenManager::Get() {
    World& world = World::Current();
    if (auto* m = world.GetSystem<TweenManager>()) return *m;
    return *world.AddSystem(std::make_unique<TweenManager>());
}

TweenManager* TweenManager::Find() {
    if (!World::HasCurrent()) return nullptr;
    return World::Current().GetSystem<TweenManager>();
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    if (!core) return;
    // Update skips a core whose stamp equals the current frame. This catches tweens added before
    // Update in the same frame, which its `count` limit would let through.
    core->createdFrame = Time::frameCount();
    tweens_.push_back(std::move(core));
}

void TweenManager::Update() {
    const long long frame = Time::frameCount();
    const double gameDt = Time::deltaTime();
    const double realDt = Time::unscaledDeltaTime();
    // Tweens added by callbacks land past `count` and wait for the next frame anyway.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the core alive and reachable if a callback adds a tween and
        // tweens_ reallocates.
        std::shared_ptr<detail::TweenCore> core = tweens_[i];
        if (core->killed || core->nested || !core->playing || core->createdFrame == frame) continue;
        core->Advance(core->realTime ? realDt : gameDt);
    }
    Sweep();
}

void TweenManager::Sweep() {
    // Compacts in place: no allocation on the frames where nothing ended.
    size_t kept = 0;
    // With A, a killed B and C, `kept` is 1 when C is reached, so C moves to slot 1 and the resize
    // leaves two entries in their old order.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto& t = tweens_[i];
        if (t->killed || t->nested) {
            // Steps now belong to their sequence, which releases them with itself.
            if (!t->nested) t->Release();
            continue;
        }
        if (kept != i) tweens_[kept] = std::move(t);
        ++kept;
    }
    tweens_.resize(kept);
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    const size_t count = tweens_.size();
    // Cores appended while this loop runs lie past `count` and are spared. Entries stay in the
    // list until the next Sweep.
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TweenCore> core = tweens_[i];
        if (core->killed || core->nested) continue;
        core->Kill(complete);
        ++n;
    }
    return n;
}

// Compares addresses without dereferencing the target. The result counts the tweens matched,
// whether or not `fn` changed anything in them.
template <class Fn>
int TweenManager::ForTarget(const Object* target, Fn fn) {
    if (!target) return 0;
    int n = 0;
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<detail::TweenCore> core = tweens_[i];
        if (core->killed || core->nested || core->target.Address() != target) continue;
        fn(*core);
        ++n;
    }
    return n;
}

int TweenManager::KillAll(const Object* target, bool complete) {
    return ForTarget(target, [complete](detail::TweenCore& c) { c.Kill(complete); });
}

int TweenManager::PauseAll(const Object* target) {
    return ForTarget(target, [](detail::TweenCore& c) { c.playing = false; });
}

int TweenManager::PlayAll(const Object* target) {
    return ForTarget(target, [](detail::TweenCore& c) {
        // A tween that has finished forwards stays stopped but still counts in the result; one set
        // to run backwards may start again.
        if (!(c.complete && !c.backwards)) c.playing = true;
    });
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [target](const auto& t) {
        return !t->killed && !t->nested && t->target.Address() == target;
    });
}

// Paused tweens count too, since `playing` is not looked at.
int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(),
                                          [](const auto& t) { return !t->killed && !t->nested; }));
}

}  // namespace engine
