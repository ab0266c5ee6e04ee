/*
 * Runs a component's enable and disable callbacks and ties its coroutines to that state.
 * SetEnabled calls Awake once, then OnEnable, then queues the start; disabling stops the routines
 * before OnDisable. StartRoutine hands a coroutine to the current World's scheduler and keeps its
 * id, so that the stop calls reach only this component's own routines.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // While the scene is building, only the flag changes and no callback runs from here.
    if (!owner_ || owner_->scene().building() || IsDestroyed()) return;
    if (value) {
        if (owner_->activeInHierarchy() && !enabledCalled_) {
            if (!awoken_) {
                // Set before the call, so an Awake that toggles the component cannot run a second
                // time.
                awoken_ = true;
                Awake();
            }
            // Awake may have disabled the component or deactivated its owner, in which case
            // OnEnable must not follow.
            if (!enabled_ || !owner_->activeInHierarchy()) return;
            enabledCalled_ = true;
            OnEnable();
            if (!started_) owner_->scene().QueueStart(this);
        }
    } else if (enabledCalled_) {
        // This flag pairs each OnDisable with an earlier OnEnable, and clearing it first stops a
        // nested disable from repeating the callback.
        enabledCalled_ = false;
        StopAllRoutines();
        OnDisable();
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!isActiveAndEnabled() || IsDestroyed()) {
        // Usually harmless (a call into a component that switched itself off), so no warning.
        Log::Debug("routine not started: its owner '{}' is disabled or inactive",
                   owner_ ? owner_->name : std::string("?"));
        return {};
    }
    auto& sched = World::Current().Routines();
    // Forget ended routines so the list stays short for long-lived components.
    std::erase_if(routines_, [&](const RoutineId& id) { return !sched.IsRunning(id); });
    RoutineId id = sched.Start(this, std::move(routine));
    // A routine that already ended inside Start leaves nothing to stop later.
    if (sched.IsRunning(id)) routines_.push_back(id);
    return id;
}

void Component::StopRoutine(RoutineId id) {
    if (!World::HasCurrent()) return;
    if (std::find(routines_.begin(), routines_.end(), id) == routines_.end()) return;
    World::Current().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (routines_.empty() || !World::HasCurrent()) return;
    // Stopping works on a separate list, so a call back into this component cannot change the one
    // being walked.
    auto ids = std::move(routines_);
    routines_.clear();
    for (const RoutineId& id : ids) World::Current().Routines().Stop(id);
}

bool Component::IsRoutineRunning(RoutineId id) const {
    return World::HasCurrent() && World::Current().Routines().IsRunning(id) &&
           std::find(routines_.begin(), routines_.end(), id) != routines_.end();
}

Routine Component::RepeatRoutine(float delay, float interval, std::function<void()> fn) {
    // Calls are due at delay + k * interval from the start, so frames that overshoot a call do
    // not push the later ones back.
    double due = Time::timeAsDouble() + delay;
    co_await WaitSeconds(delay);
    for (;;) {
        fn();
        due += interval;
        // With delay 1 and interval 0.5, a first call at 1.2 waits 0.3 to meet the one due at 1.5.
        // A call already overdue waits 0.
        co_await WaitSeconds(std::max(0.0, due - Time::timeAsDouble()));
    }
}

// The function is taken by value, so it lives in the coroutine's frame across the wait.
Routine Component::InvokeRoutine(float delay, std::function<void()> fn) {
    co_await WaitSeconds(delay);
    fn();
}

RoutineId Component::StartRepeating(float delay, float interval, std::function<void()> fn) {
    return StartRoutine(RepeatRoutine(delay, interval, std::move(fn)));
}

RoutineId Component::Invoke(float delay, std::function<void()> fn) {
    return StartRoutine(InvokeRoutine(delay, std::move(fn)));
}

}  // namespace engine
