#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens, pauses and callbacks on one time line, played as one tween (loops, delay, ease,
// pause, kill and callbacks apply to the whole). Steps must be new tweens that have not begun,
// with their delay and loops already set (their length is taken when they are added); a step
// belongs to the sequence from then on, and the sequence takes no more steps once it has begun.
// Endless loops inside a sequence play once. When a step's target is destroyed the whole sequence stops
// silently, so its later callbacks never run against a dead object. Sequences ease linearly unless told
// otherwise.
class Sequence : public TweenOptions<Sequence> {
public:
    Sequence() = default;
    // A new empty sequence in the current world.
    static Sequence Create();

    // After everything so far.
    Sequence& Append(const TweenBase& step);
    // At the same time as the step appended or inserted last.
    Sequence& Join(const TweenBase& step);
    // At `atSeconds` from the sequence's start, beside whatever runs then.
    Sequence& Insert(float atSeconds, const TweenBase& step);
    Sequence& AppendInterval(float seconds);
    // Moves every step later by `seconds`.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

    Tween AsTween() const { return Tween(core_); }
    operator Tween() const { return AsTween(); }

private:
    detail::SequenceCore* Core() const;
};

}  // namespace engine
