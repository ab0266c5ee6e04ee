#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // every loop starts again from the start value
    Yoyo,     // odd loops run back from the end to the start
};

namespace detail {

// Shared state of one tween or sequence. The manager and every handle share it, so a handle never
// dangles; once killed nothing of it runs again, and the closures are dropped when the manager
// lets go of it.
//
// A tween is a function of its position (seconds since it began, delay included): GotoPosition
// puts the animated value where that position says and fires the callbacks of the moments it
// crossed, so playing forwards, backwards, looping and nesting in sequences are all one path.
class TweenCore {
public:
    TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;
    virtual ~TweenCore() = default;

    // Options.
    float delay = 0;
    float duration = 0;
    int loops = 1;  // -1 forever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::function<float(float)> customEase;
    bool realTime = false;
    bool autoKill = true;
    Ref<Object> target;
    // Every object the tween was ever targeted at: the tween stops once any of them is gone.
    std::vector<Ref<Object>> guards;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onRewind;

    // State.
    double position = 0;
    long long lastLoop = 0;
    long long createdFrame = 0;
    bool playing = true;
    bool backwards = false;
    bool started = false;
    bool complete = false;
    bool killed = false;
    bool nested = false;

    bool InfiniteLoops() const { return loops < 0; }
    int LoopCount() const { return loops == 0 ? 1 : loops; }
    // Length of all loops; infinite for endless loops.
    double Span() const;
    double TotalDuration() const { return delay + Span(); }

    void GotoPosition(double pos, bool callbacks);
    // One frame of a free-standing tween.
    void Advance(double dt);
    // Jumps to the end (the end of the current loop for endless loops) and fires OnComplete.
    void Complete();
    void Kill(bool complete);
    virtual bool AnyTargetGone() const;
    // Drops every closure (captured objects included); the core is inert afterwards.
    virtual void Release();
    // Turns a value tween into one that starts at its given end value and goes to the current one.
    virtual bool MakeFrom(bool /*relative*/) { return false; }
    virtual void SetRelative(bool /*relative*/) {}

protected:
    // Reads the start value when the tween begins (after its delay).
    virtual void Startup() {}
    // Applies eased progress (0 start, 1 end; may overshoot); `seconds` is the uneased place in
    // the loop, exact for linear time lines.
    virtual void Apply(float eased, double seconds, bool callbacks) = 0;
    // Moves silently to a phase when a Restart loop wraps around (sequences rewind their steps).
    virtual void Jump(float /*phase*/) {}

    static void Fire(std::function<void()>& slot);

private:
    void ApplyPhase(double phase, double seconds, bool callbacks);
    void ApplyEnd(float phase, bool callbacks);
    void CrossLoops(long long from, long long to, bool callbacks);
    float EndPhase(long long loop) const;
    float StartPhase(long long loop) const;
};

template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
};
template <>
struct TweenValue<int> {
    static int Lerp(int a, int b, float t) {
        return static_cast<int>(std::lround(static_cast<double>(a) + (static_cast<double>(b) - a) * t));
    }
    static int Add(int a, int b) { return a + b; }
};
template <>
struct TweenValue<Vector2> {
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }
    static Vector2 Add(const Vector2& a, const Vector2& b) { return a + b; }
};
template <>
struct TweenValue<Vector3> {
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
    static Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
};
template <>
struct TweenValue<Vector4> {
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return a + (b - a) * t; }
    static Vector4 Add(const Vector4& a, const Vector4& b) { return a + b; }
};
template <>
struct TweenValue<Color> {
    // Unclamped so overshooting curves overshoot here too.
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
};
template <>
struct TweenValue<Quaternion> {
    // Shortest arc; relative rotations compose.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return a * b; }
};

// A tween of one value through a getter and a setter.
template <class T>
class ValueTween final : public TweenCore {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // Value at eased progress `t` from `start` towards `end`; the plain interpolation when empty.
    using Shape = std::function<T(const T& start, const T& end, float t)>;

    ValueTween(Getter g, Setter s, const T& end, float d)
        : getter_(std::move(g)), setter_(std::move(s)), end_(end) {
        duration = d;
    }
    void SetShape(Shape shape) { shape_ = std::move(shape); }

    bool MakeFrom(bool relative) override {
        if (started || !getter_ || !setter_) return false;
        T current = getter_();
        start_ = relative ? TweenValue<T>::Add(current, end_) : end_;
        end_ = current;
        from_ = true;
        setter_(start_);
        return true;
    }
    void SetRelative(bool relative) override { relative_ = relative; }
    void Release() override {
        TweenCore::Release();
        getter_ = nullptr;
        setter_ = nullptr;
        shape_ = nullptr;
    }

protected:
    void Startup() override {
        if (from_ || !getter_) return;
        start_ = getter_();
        if (relative_) end_ = TweenValue<T>::Add(start_, end_);
    }
    void Apply(float eased, double, bool) override {
        if (!setter_) return;
        setter_(shape_ ? shape_(start_, end_, eased) : TweenValue<T>::Lerp(start_, end_, eased));
    }

private:
    Getter getter_;
    Setter setter_;
    Shape shape_;
    T start_{};
    T end_;
    bool relative_ = false;
    bool from_ = false;
};

// Steps laid out on a time line: tweens, intervals and callbacks.
class SequenceCore final : public TweenCore {
public:
    SequenceCore() { ease = Ease::Linear; }

    // Places `child` at `at` seconds; false (and the child untouched) when it cannot be nested.
    bool Insert(double at, const std::shared_ptr<TweenCore>& child);
    void InsertCallback(double at, std::function<void()> fn);
    void Extend(double until);
    // Moves every step later by `seconds`.
    void Shift(double seconds);
    double LastStepStart() const { return lastStepStart_; }
    bool Locked() const { return started; }
    bool Contains(const TweenCore* core) const;

    bool AnyTargetGone() const override;
    void Release() override;

protected:
    void Apply(float eased, double seconds, bool callbacks) override;
    void Jump(float phase) override;

private:
    struct Step {
        double at = 0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
    };
    void AddStep(Step step);
    void GotoLocal(double p, bool callbacks);

    std::vector<Step> steps_;  // ordered by start time, then by insertion
    double local_ = -1;        // -1 before the first step ran, so steps at 0 fire
    double lastStepStart_ = 0;
};

}  // namespace detail
}  // namespace engine
