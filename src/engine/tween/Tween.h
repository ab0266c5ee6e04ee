#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Tween;

// Operations every tween handle has. A handle is a cheap shared reference: copies control the
// same tween, an empty handle ignores every call, and a handle stays safe to use after its tween
// ended or its world is gone (it then only reports "not active").
class TweenBase {
public:
    // Not yet killed (running, paused, waiting its delay, or kept after completing with
    // SetAutoKill(false)).
    bool IsActive() const;
    // Active and advancing (also during its delay).
    bool IsPlaying() const;
    // Reached its end (never for endless loops unless completed by hand).
    bool IsComplete() const;
    bool IsBackwards() const;
    // One loop without the delay; with `includeLoops`, all loops (infinite for endless ones).
    float Duration(bool includeLoops = true) const;
    // Seconds since it began, delay included.
    float Elapsed() const;
    int CompletedLoops() const;

    // Stops for good; with `complete` it first jumps to the end and fires OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end, fires OnComplete; killed afterwards unless auto-kill is off.
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    void PlayForward();
    void PlayBackwards();
    // From the very start (delay included), playing forwards.
    void Restart();
    // Back to the start values, paused.
    void Rewind();

    bool operator==(const TweenBase& o) const { return core_ == o.core_; }
    explicit operator bool() const { return IsActive(); }

protected:
    TweenBase() = default;
    explicit TweenBase(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    void DoSetTarget(Object* target);
    void DoFrom(bool relative);

    std::shared_ptr<detail::TweenCore> core_;

    friend class Sequence;
    friend class TweenManager;
};

// Chainable options, returning the concrete handle type.
template <class Self>
class TweenOptions : public TweenBase {
public:
    // Seconds to wait before starting; the start value is read when the delay is over.
    Self& SetDelay(float seconds) {
        if (core_) core_->delay = seconds > 0 ? seconds : 0;
        return Me();
    }
    Self& SetEase(Ease ease) {
        if (core_) {
            core_->ease = ease;
            core_->customEase = nullptr;
        }
        return Me();
    }
    // A curve of its own (for authored curves); it should map 0 to 0 and 1 to 1.
    Self& SetEase(std::function<float(float)> curve) {
        if (core_) core_->customEase = std::move(curve);
        return Me();
    }
    // `count` loops in all (1 plays once); -1 loops forever.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        if (core_) {
            core_->loops = count < 0 ? -1 : count;
            core_->loopType = type;
        }
        return Me();
    }
    // True: advances in real time, also while the game is paused (time scale 0).
    Self& SetUpdate(bool realTime) {
        if (core_) core_->realTime = realTime;
        return Me();
    }
    // KillAll(target) finds it by this object; it stops silently once the object is destroyed.
    Self& SetTarget(Object* target) {
        DoSetTarget(target);
        return Me();
    }
    // Off: the tween stays (paused) after completing, so it can be played backwards or restarted.
    Self& SetAutoKill(bool autoKill) {
        if (core_) core_->autoKill = autoKill;
        return Me();
    }
    // The end value is an offset from the start value (a rotation applied after the start one).
    Self& SetRelative(bool relative = true) {
        if (core_) core_->SetRelative(relative);
        return Me();
    }
    // Starts at the value given as end and goes to the value current now, which it sets at once.
    Self& From(bool relative = false) {
        DoFrom(relative);
        return Me();
    }
    // When it begins (after the delay).
    Self& OnStart(std::function<void()> fn) {
        if (core_) core_->onStart = std::move(fn);
        return Me();
    }
    // Every frame it moved.
    Self& OnUpdate(std::function<void()> fn) {
        if (core_) core_->onUpdate = std::move(fn);
        return Me();
    }
    // At the end of every loop.
    Self& OnStepComplete(std::function<void()> fn) {
        if (core_) core_->onStepComplete = std::move(fn);
        return Me();
    }
    // Once, when it reaches its end; never when killed without completing or when its target died.
    Self& OnComplete(std::function<void()> fn) {
        if (core_) core_->onComplete = std::move(fn);
        return Me();
    }
    // When playing backwards reaches the start.
    Self& OnRewind(std::function<void()> fn) {
        if (core_) core_->onRewind = std::move(fn);
        return Me();
    }

protected:
    using TweenBase::TweenBase;
    Self& Me() { return static_cast<Self&>(*this); }
};

template <class T>
concept TweenableValue = std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vector2> ||
    std::is_same_v<T, Vector3> || std::is_same_v<T, Vector4> || std::is_same_v<T, Color> ||
    std::is_same_v<T, Quaternion>;

// A running animation of one value, started by To() and advanced by the TweenManager of the
// current world (created on first use). It starts advancing in the frame after the one it was
// made in, reads its start value when its delay is over, and eases with OutQuad unless told
// otherwise.
//
// Game-facing shorthands wrap To() and target the object they animate, e.g. a fade:
//   Tween DOFade(Image& img, float alpha, float d) {
//       return Tween::To([&img] { return img.color.a; }, [&img](float a) { img.color.a = a; }, alpha, d)
//           .SetTarget(&img);
//   }
// The target makes the capture safe: once the image is destroyed the tween stops untouched.
class Tween : public TweenOptions<Tween> {
public:
    Tween() = default;

    // Tweens the value read by `getter` to `end` over `duration` seconds through `setter`.
    // Quaternions take the shortest arc.
    template <TweenableValue T, class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, const T& end, float duration) {
        auto core = std::make_shared<detail::ValueTween<T>>(std::function<T()>(std::move(getter)),
                                                            std::function<void(const T&)>(std::move(setter)),
                                                            end, duration);
        return Tween(Register(core));
    }
    // Same with an interpolation of its own: `shape(start, end, t)` for eased progress t.
    template <TweenableValue T, class Getter, class Setter, class Shape>
    static Tween ToShaped(Getter getter, Setter setter, const T& end, float duration, Shape shape) {
        auto core = std::make_shared<detail::ValueTween<T>>(std::function<T()>(std::move(getter)),
                                                            std::function<void(const T&)>(std::move(setter)),
                                                            end, duration);
        core->SetShape(std::move(shape));
        return Tween(Register(core));
    }
    // A value of its own from `from` to `to`, handed to `onValue` every frame.
    static Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
    // Calls `fn` after `delay` seconds (of real time with `realTime`).
    static Tween DelayedCall(float delay, std::function<void()> fn, bool realTime = false);

    // Kills every tween of the current world; returns how many.
    static int KillAll(bool complete = false);
    // Kills the tweens targeted at `target`; returns how many.
    static int KillAll(const Object* target, bool complete = false);

private:
    friend class Sequence;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : TweenOptions<Tween>(std::move(core)) {}
    static std::shared_ptr<detail::TweenCore> Register(std::shared_ptr<detail::TweenCore> core);
};

}  // namespace engine
