/*
 * Implements the handle calls that steer a shared tween core, and the static functions that make
 * or kill tweens. Queries read the core's flags and position; steering calls change those flags or
 * move the core with GotoPosition. Kill, Complete, Restart and Rewind ignore a nested core,
 * because its parent sequence sets its position.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"

namespace engine {

bool TweenBase::IsActive() const {
    return core_ && !core_->killed;
}
bool TweenBase::IsPlaying() const {
    return IsActive() && core_->playing;
}
bool TweenBase::IsComplete() const {
    return core_ && core_->complete;
}
bool TweenBase::IsBackwards() const {
    return core_ && core_->backwards;
}

float TweenBase::Duration(bool includeLoops) const {
    if (!core_) return 0;
    return includeLoops ? static_cast<float>(core_->Span()) : core_->duration;
}

float TweenBase::Elapsed() const {
    return core_ ? static_cast<float>(core_->position) : 0.f;
}

int TweenBase::CompletedLoops() const {
    if (!core_ || !core_->started) return 0;
    // lastLoop counts from 0, so a finished three-loop tween has lastLoop 2 and the complete flag
    // adds the third.
    return static_cast<int>(core_->lastLoop + (core_->complete ? 1 : 0));
}

void TweenBase::Kill(bool complete) {
    if (core_ && !core_->nested) core_->Kill(complete);
}

void TweenBase::Complete() {
    if (core_ && !core_->nested) core_->Complete();
}

void TweenBase::Pause() {
    if (IsActive()) core_->playing = false;
}

void TweenBase::Play() {
    if (!IsActive()) return;
    // A finished tween kept by SetAutoKill(false) stays at its end until played backwards or restarted.
    if (core_->complete && !core_->backwards) return;
    // At position 0 there is nothing left to play backwards; going on would make Advance fire
    // OnRewind again.
    if (core_->backwards && core_->position <= 0) return;
    core_->playing = true;
}

void TweenBase::TogglePause() {
    if (IsPlaying())
        Pause();
    else
        Play();
}

void TweenBase::PlayForward() {
    if (!IsActive()) return;
    core_->backwards = false;
    Play();
}

void TweenBase::PlayBackwards() {
    if (!IsActive()) return;
    core_->backwards = true;
    Play();
}

void TweenBase::Restart() {
    if (!IsActive() || core_->nested) return;
    // GotoPosition calls the setter, which may touch the destroyed object, so a tween with a lost
    // target is killed instead of moved.
    if (core_->AnyTargetGone()) {
        core_->killed = true;
        return;
    }
    core_->backwards = false;
    core_->GotoPosition(0, false);
    // A zero-length tween without delay is already complete at position 0, so the flag is cleared
    // to let OnComplete fire again.
    core_->complete = false;
    core_->playing = true;
}

void TweenBase::Rewind() {
    if (!IsActive() || core_->nested) return;
    if (core_->AnyTargetGone()) {
        core_->killed = true;
        return;
    }
    core_->GotoPosition(0, false);
    core_->playing = false;
}

void TweenBase::DoSetTarget(Object* target) {
    if (!core_) return;
    core_->target = target;
    // Guards add up: after a second SetTarget the tween still stops when the first object is
    // destroyed.
    if (target) core_->guards.emplace_back(target);
}

void TweenBase::DoFrom(bool relative) {
    if (core_ && !core_->killed) core_->MakeFrom(relative);
}

std::shared_ptr<detail::TweenCore> Tween::Register(std::shared_ptr<detail::TweenCore> core) {
    TweenManager::Get().Add(core);
    return core;
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> onValue) {
    // Getter and setter share this one heap value, which lives as long as either closure.
    auto value = std::make_shared<float>(from);
    return To([value] { return *value; },
              [value, fn = std::move(onValue)](float v) {
                  *value = v;
                  if (fn) fn(v);
              },
              to, duration);
}

Tween Tween::DelayedCall(float delay, std::function<void()> fn, bool realTime) {
    return Sequence::Create().AppendInterval(delay).AppendCallback(std::move(fn)).SetUpdate(realTime);
}

int Tween::KillAll(bool complete) {
    // Without a manager there is nothing to kill, so the count is 0.
    auto* m = TweenManager::Find();
    return m ? m->KillAll(complete) : 0;
}

int Tween::KillAll(const Object* target, bool complete) {
    auto* m = TweenManager::Find();
    return m ? m->KillAll(target, complete) : 0;
}

}  // namespace engine
