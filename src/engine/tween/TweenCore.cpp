/*
 * Runs the time line behind tweens and sequences. Advance turns a frame's delta into a position;
 * GotoPosition turns that into a loop number and a place in the loop, settles the loops it
 * crossed, and passes the eased phase to Apply. For a sequence, Apply leads to GotoLocal, which
 * calls GotoPosition on the children, so nesting repeats the same path. Callbacks can kill or
 * restart the tween midway, which is why flags are tested again after they fire.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {
// Frame deltas are floats: 60 frames of 1/60 s must end a 1 s tween on the 60th frame.
constexpr double kTimeEpsilon = 1e-5;
// More loops than this in one frame are folded into one wrap (tiny durations, long hitches).
constexpr long long kMaxWrapsPerFrame = 64;
}  // namespace

Quaternion TweenValue<Quaternion>::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, t));
}

double TweenCore::Span() const {
    if (InfiniteLoops()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(std::max(0.f, duration)) * LoopCount();
}

void TweenCore::Fire(std::function<void()>& slot) {
    if (!slot) return;
    // Moved out while it runs so the callback may replace itself safely.
    auto fn = std::move(slot);
    slot = nullptr;
    fn();
    // An empty slot means the callback set no replacement, so it goes back for the next firing;
    // otherwise the new one stays.
    if (!slot) slot = std::move(fn);
}

float TweenCore::EndPhase(long long loop) const {
    // Odd Yoyo loops run back, so loop 1 ends at phase 0, the start value.
    return loopType == LoopType::Yoyo && (loop & 1) ? 0.f : 1.f;
}
float TweenCore::StartPhase(long long loop) const {
    return 1.f - EndPhase(loop);
}

void TweenCore::ApplyPhase(double phase, double seconds, bool callbacks) {
    float p = static_cast<float>(phase);
    float eased = customEase ? customEase(p) : EaseValue(ease, p);
    Apply(eased, seconds, callbacks);
}

void TweenCore::ApplyEnd(float phase, bool callbacks) {
    ApplyPhase(phase, static_cast<double>(phase) * std::max(0.f, duration), callbacks);
}

// Settles the loops left behind by a move. From loop 0 to 2 it applies the ends of loops 0 and 1,
// so a sequence still runs the steps that were skipped over. From 2 back to 0 it applies the
// starts of loops 2 and 1 and fires no OnStepComplete.
void TweenCore::CrossLoops(long long from, long long to, bool callbacks) {
    if (to > from) {
        if (to - from > kMaxWrapsPerFrame) from = to - 1;
        for (long long k = from; k < to && !killed; ++k) {
            ApplyEnd(EndPhase(k), callbacks);
            if (callbacks) Fire(onStepComplete);
            if (loopType == LoopType::Restart) Jump(0);
        }
    } else {
        if (from - to > kMaxWrapsPerFrame) from = to + 1;
        for (long long k = from; k > to && !killed; --k) {
            ApplyEnd(StartPhase(k), callbacks);
            if (loopType == LoopType::Restart) Jump(1);
        }
    }
}

void TweenCore::GotoPosition(double pos, bool callbacks) {
    if (killed) return;
    const double span = Span();
    pos = std::max(0.0, pos);
    if (!InfiniteLoops()) pos = std::min(pos, delay + span);
    position = pos;
    if (pos < delay) {
        // Back inside the delay after having run: show the start, as at the moment it began.
        if (started) {
            CrossLoops(lastLoop, 0, callbacks);
            lastLoop = 0;
            ApplyEnd(0, callbacks);
        }
        complete = false;
        return;
    }
    // Rewinding does not clear started, so a restarted tween keeps the start value it first read
    // and does not fire OnStart again.
    if (!started) {
        started = true;
        Startup();
        if (callbacks) Fire(onStart);
        if (killed) return;
    }
    // With delay 0.5, duration 2 and 3 loops, position 3 gives x 2.5, hence loop 1, local 0.5 and
    // phase 0.25; under Yoyo local is mirrored to 1.5, phase 0.75.
    const double x = pos - delay;
    const bool atEnd = !InfiniteLoops() && x >= span - kTimeEpsilon;
    const double length = std::max(0.f, duration);
    long long loop = 0;
    double local = length;
    // The end belongs to the last loop at full length; the division below would give loop 3 for a
    // three-loop tween, one past the last.
    if (atEnd) {
        loop = LoopCount() - 1;
    } else if (length > 0) {
        double whole = std::floor(x / length);
        loop = static_cast<long long>(std::min(whole, 1e15));
        local = x - whole * length;
    }
    if (loop != lastLoop) {
        CrossLoops(lastLoop, loop, callbacks);
        lastLoop = loop;
        if (killed) return;
    }
    if (loopType == LoopType::Yoyo && (loop & 1)) local = length - local;
    ApplyPhase(length > 0 ? local / length : 1.0, local, callbacks);
    if (killed) return;
    if (callbacks) Fire(onUpdate);
    if (atEnd && !complete) {
        complete = true;
        if (callbacks) {
            Fire(onStepComplete);
            // OnStepComplete may have restarted the tween, which clears complete; OnComplete then
            // waits for the next time it ends.
            if (complete) Fire(onComplete);
        }
    } else if (!atEnd) {
        complete = false;
    }
}

void TweenCore::Advance(double dt) {
    if (killed || !playing) return;
    if (AnyTargetGone()) {
        killed = true;
        return;
    }
    if (backwards) {
        GotoPosition(position - dt, true);
        if (!killed && backwards && position <= 0) {
            playing = false;
            Fire(onRewind);
        }
        return;
    }
    GotoPosition(position + dt, true);
    // A restart from OnComplete clears complete, which keeps the tween alive here despite
    // auto-kill.
    if (!killed && complete && !backwards) {
        if (autoKill)
            killed = true;
        else
            playing = false;
    }
}

void TweenCore::Complete() {
    if (killed) return;
    if (AnyTargetGone()) {
        killed = true;
        return;
    }
    if (InfiniteLoops()) {
        // Begins silently so that the start value is read; ApplyEnd would otherwise work from a
        // default one.
        if (!started) GotoPosition(delay, false);
        if (killed) return;
        ApplyEnd(EndPhase(lastLoop), true);
        complete = true;
        Fire(onComplete);
    } else {
        backwards = false;
        GotoPosition(TotalDuration(), true);
    }
    if (!killed && complete) {
        if (autoKill)
            killed = true;
        else
            playing = false;
    }
}

void TweenCore::Kill(bool completeFirst) {
    if (killed) return;
    if (completeFirst) Complete();
    killed = true;
}

bool TweenCore::AnyTargetGone() const {
    for (const auto& g : guards)
        if (!g) return true;
    return false;
}

void TweenCore::Release() {
    killed = true;
    customEase = nullptr;
    onStart = onUpdate = onStepComplete = onComplete = onRewind = nullptr;
    guards.clear();
    target.Reset();
}

// Searches nested sequences too, so Insert can refuse a cycle: two sequences holding each other
// would never be freed, and GotoLocal would recurse without end.
bool SequenceCore::Contains(const TweenCore* core) const {
    if (core == this) return true;
    for (const auto& s : steps_) {
        if (!s.tween) continue;
        if (s.tween.get() == core) return true;
        if (auto* seq = dynamic_cast<const SequenceCore*>(s.tween.get()); seq && seq->Contains(core))
            return true;
    }
    return false;
}

void SequenceCore::AddStep(Step step) {
    // upper_bound lands behind steps with the same time, so equal steps keep their insertion
    // order.
    auto it = std::upper_bound(steps_.begin(), steps_.end(), step.at,
                               [](double at, const Step& s) { return at < s.at; });
    steps_.insert(it, std::move(step));
}

bool SequenceCore::Insert(double at, const std::shared_ptr<TweenCore>& child) {
    if (!child) return false;
    if (Locked()) {
        Log::Warn("tween: a sequence cannot take more steps once it has begun");
        return false;
    }
    if (child->killed || child->nested || child->started) {
        Log::Warn("tween: only a new, unstarted tween can become a step of a sequence");
        return false;
    }
    if (auto* seq = dynamic_cast<SequenceCore*>(child.get()); seq && seq->Contains(this)) {
        Log::Warn("tween: a sequence cannot contain itself");
        return false;
    }
    if (child->InfiniteLoops()) {
        Log::Warn("tween: endless loops cannot run inside a sequence; the step plays once");
        child->loops = 1;
    }
    at = std::max(0.0, at);
    // From here on Kill, Complete, Restart and Rewind on the child's own handle do nothing.
    child->nested = true;
    child->playing = true;
    child->backwards = false;
    child->position = 0;
    lastStepStart_ = at;
    // The child's delay and loops count: placed at 1 with delay 0.5, duration 2 and 2 loops, it
    // stretches the sequence to 5.5 s.
    Extend(at + child->TotalDuration());
    AddStep({at, child, nullptr});
    return true;
}

void SequenceCore::InsertCallback(double at, std::function<void()> fn) {
    if (Locked()) {
        Log::Warn("tween: a sequence cannot take more steps once it has begun");
        return;
    }
    at = std::max(0.0, at);
    Extend(at);
    AddStep({at, nullptr, std::move(fn)});
}

void SequenceCore::Extend(double until) {
    if (until > duration) duration = static_cast<float>(until);
}

void SequenceCore::Shift(double seconds) {
    if (Locked()) {
        Log::Warn("tween: a sequence cannot take more steps once it has begun");
        return;
    }
    if (seconds <= 0) return;
    for (auto& s : steps_) s.at += seconds;
    lastStepStart_ += seconds;
    duration += static_cast<float>(seconds);
}

bool SequenceCore::AnyTargetGone() const {
    if (TweenCore::AnyTargetGone()) return true;
    for (const auto& s : steps_)
        if (s.tween && s.tween->AnyTargetGone()) return true;
    return false;
}

void SequenceCore::Release() {
    TweenCore::Release();
    // The list is emptied before the children are released, so code run by destructors of captured
    // objects finds no steps.
    auto steps = std::move(steps_);
    steps_.clear();
    for (auto& s : steps)
        if (s.tween) s.tween->Release();
}

// Moves from the last place q to p and plays what lies between. Forwards, an earlier tween reaches
// its end before a later one on the same value reads its start; backwards the order is reversed,
// so the earliest step has the last word.
void SequenceCore::GotoLocal(double p, bool callbacks) {
    p = std::clamp(p, 0.0, static_cast<double>(duration));
    const double q = local_;
    local_ = p;
    // Index loops: a callback may not add steps (the sequence is locked) but may kill it.
    if (p >= q) {
        for (size_t i = 0; i < steps_.size() && !killed; ++i) {
            Step& s = steps_[i];
            if (s.callback) {
                // Both bounds shift by the same epsilon, so a callback near a frame boundary fires
                // once: at 1.0, with q 0.98 and p 0.999995, it fires now, and the next frame's
                // lower bound of 1.000005 excludes it.
                if (callbacks && q + kTimeEpsilon < s.at && s.at <= p + kTimeEpsilon) Fire(s.callback);
                continue;
            }
            double total = s.tween->TotalDuration();
            // Also catches a tween that ended between two frames: at 1 with length 2, moving from
            // 2.9 to 3.1 clamps 2.1 to 2, its exact end.
            if (s.at <= p && s.at + total >= q)
                s.tween->GotoPosition(std::clamp(p - s.at, 0.0, total), callbacks);
        }
    } else {
        for (size_t i = steps_.size(); i-- > 0 && !killed;) {
            Step& s = steps_[i];
            if (s.callback) {
                if (callbacks && p + kTimeEpsilon < s.at && s.at <= q + kTimeEpsilon) Fire(s.callback);
                continue;
            }
            double total = s.tween->TotalDuration();
            if (s.at <= q && s.at + total >= p)
                s.tween->GotoPosition(std::clamp(p - s.at, 0.0, total), callbacks);
        }
    }
}

void SequenceCore::Apply(float eased, double seconds, bool callbacks) {
    bool linear = !customEase && ease == Ease::Linear;
    // A linear time line takes the seconds as they are, since going through the float phase would
    // round them.
    GotoLocal(linear ? seconds : static_cast<double>(eased) * duration, callbacks);
}

void SequenceCore::Jump(float phase) {
    // Callbacks stay off because CrossLoops has already played the loop's end; this only puts the
    // steps in place for the next loop.
    GotoLocal(static_cast<double>(phase) * duration, false);
    // Steps at the very start fire again in the next loop.
    if (phase <= 0) local_ = -1;
}

}  // namespace engine::detail
