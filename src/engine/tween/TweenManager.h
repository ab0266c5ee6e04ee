#pragma once

#include <memory>
#include <vector>

#include "engine/core/World.h"

namespace engine {

class Object;
namespace detail {
class TweenCore;
}

// Advances every free-standing tween and sequence once per frame, after the components' Update:
// game-time tweens by the scaled frame time, real-time tweens by the unscaled one. A tween made
// during a frame first moves in the next frame. A tween whose target is gone is dropped without
// touching it. Callbacks run inside Update and may create, kill or complete any tween.
class TweenManager : public System {
public:
    TweenManager() = default;
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the current world, added to it on first use.
    static TweenManager& Get();
    // The manager of the current world; null when there is no world or it has no manager yet.
    static TweenManager* Find();

    void Update() override;

    void Add(std::shared_ptr<detail::TweenCore> core);
    int KillAll(bool complete = false);
    // Tweens whose target is `target` (by identity, even when it is already destroyed).
    int KillAll(const Object* target, bool complete = false);
    int PauseAll(const Object* target);
    int PlayAll(const Object* target);
    bool IsTweening(const Object* target) const;
    // Tweens not yet killed, sequences counted once (their steps are inside them).
    int ActiveCount() const;

private:
    template <class Fn>
    int ForTarget(const Object* target, Fn fn);
    void Sweep();

    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace engine
