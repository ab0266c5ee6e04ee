/*
 * Runs timed coroutines in reusable slots that are checked in two phases. A wait records in the
 * slot's RoutineState what is awaited and which coroutine suspended; a later phase finds it due
 * and Resume continues that coroutine. When one routine awaits another, current moves to the child
 * and back, while top stays the outermost frame. A generation number tells a slot's old ids from
 * its present one.
 */
#include "engine/core/Routine.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

// An ended child hands control straight back to its parent. A top-level routine has no
// continuation, so the no-op handle returns control to Resume, which then sees top.done().
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.state) p.state->current = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// Starts the child in place of the parent. Both share one slot state, so a wait inside the child
// suspends the whole routine and Resume continues in the child.
std::coroutine_handle<> Routine::Awaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.state = parent.promise().state;
    cp.continuation = parent;
    if (cp.state) cp.state->current = child;
    return child;
}

// Rethrows a child's exception at the parent's co_await, where the parent can catch it.
void Routine::Awaiter::await_resume() {
    if (child && child.promise().error) {
        auto e = child.promise().error;
        child.promise().error = nullptr;
        std::rethrow_exception(e);
    }
}

namespace detail {
void WaitAwaiterBase::Set(Routine::Handle h, RoutineWait w) const {
    RoutineState* s = h.promise().state;
    if (!s) return;
    // Frame 0 stands for the current one. The frame phase needs a later frame, so WaitSeconds(0)
    // set in frame 10 resumes in frame 11 at the earliest.
    w.frame = w.frame ? w.frame : Time::frameCount();
    s->wait = std::move(w);
    s->current = h;
}
}  // namespace detail

void WaitSeconds::await_suspend(Routine::Handle h) const {
    Set(h, {RoutineWait::Kind::GameTime, Time::timeAsDouble() + seconds, 0, {}});
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    Set(h, {RoutineWait::Kind::RealTime, Time::realtimeAsDouble() + seconds, 0, {}});
}
void NextFrame::await_suspend(Routine::Handle h) const {
    Set(h, {RoutineWait::Kind::NextFrame, 0, 0, {}});
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
    Set(h, {RoutineWait::Kind::EndOfFrame, 0, 0, {}});
}
void WaitUntil::await_suspend(Routine::Handle h) const {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->wait = {RoutineWait::Kind::Until, 0, Time::frameCount(), pred};
    s->current = h;
}

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() {
    StopAll();
}

// The id is taken before Resume, because a routine that ends at once raises the slot's generation
// and its id must then read as ended.
RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    int index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<int>(slots_.size());
        // Held by pointer, so the state address kept in promises stays valid when the vector
        // grows.
        slots_.push_back(std::make_unique<RoutineState>());
    }
    RoutineState& s = *slots_[static_cast<size_t>(index)];
    s.top = routine.Release();
    s.current = s.top;
    s.owner = owner;
    s.active = true;
    s.stopRequested = false;
    s.wait = {};
    s.top.promise().state = &s;
    ++activeCount_;
    RoutineId id{index, s.generation};
    Resume(index);
    return id;
}

void RoutineScheduler::Resume(int index) {
    RoutineState& s = *slots_[static_cast<size_t>(index)];
    // Cleared first, since the coroutine writes its next wait during resume().
    s.wait = {};
    s.resuming = true;
    s.current.resume();
    s.resuming = false;
    // Only the end of top ends the routine. Its error is logged here, as no awaiting parent is
    // left to receive it.
    if (s.top.done()) {
        if (s.top.promise().error) {
            try {
                std::rethrow_exception(s.top.promise().error);
            } catch (const std::exception& e) {
                Log::Error("routine ended by an error: {}", e.what());
            } catch (...) {
                Log::Error("routine ended by an unknown error");
            }
        }
        Finish(index);
    } else if (s.stopRequested) {
        Finish(index);
    }
}

void RoutineScheduler::Finish(int index) {
    RoutineState& s = *slots_[static_cast<size_t>(index)];
    if (!s.active) return;
    s.active = false;
    auto top = s.top;
    s.top = {};
    s.current = {};
    s.wait = {};
    s.owner = nullptr;
    ++s.generation;
    --activeCount_;
    free_.push_back(index);
    // Destroyed last, once the slot is released, since destructors in the frame may call the
    // scheduler. A suspended parent's frame holds the awaiter of its child, so nested frames are
    // freed with it.
    if (top) top.destroy();
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    if (id.index < 0 || id.index >= static_cast<int>(slots_.size())) return false;
    const RoutineState& s = *slots_[static_cast<size_t>(id.index)];
    return s.active && s.generation == id.generation && !s.stopRequested;
}

void RoutineScheduler::Stop(RoutineId id) {
    if (!IsRunning(id)) return;
    RoutineState& s = *slots_[static_cast<size_t>(id.index)];
    // A routine cannot free its own frame while it runs: it ends when it next suspends.
    if (s.resuming) {
        s.stopRequested = true;
        return;
    }
    Finish(id.index);
}

namespace {
// Clocks add up float frame deltas; a wait due within rounding is due (25 frames of 0.02 s
// reach 0.5 s).
constexpr double kDueSlack = 1e-5;

// A component destroyed this frame still exists until the frame ends; its routines are over.
bool OwnerGone(const RoutineState& s) {
    return s.owner && s.owner->IsDestroyed();
}
}  // namespace

void RoutineScheduler::RunFramePhase(double gameTime, double realTime, long long frame) {
    // Slots added during the phase are not visited; the frame test holds back new routines placed
    // in reused slots.
    size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *slots_[i];
        if (!s.active || s.stopRequested) continue;
        if (OwnerGone(s)) {
            Finish(static_cast<int>(i));
            continue;
        }
        const RoutineWait& w = s.wait;
        bool due = false;
        switch (w.kind) {
            case RoutineWait::Kind::GameTime:
                due = frame > w.frame && gameTime + kDueSlack >= w.until;
                break;
            case RoutineWait::Kind::RealTime:
                due = frame > w.frame && realTime + kDueSlack >= w.until;
                break;
            case RoutineWait::Kind::NextFrame:
                due = frame > w.frame;
                break;
            case RoutineWait::Kind::Until:
                due = frame > w.frame && w.predicate && w.predicate();
                break;
            // End-of-frame waits are left to RunEndOfFramePhase.
            default:
                break;
        }
        if (due) Resume(static_cast<int>(i));
    }
}

void RoutineScheduler::RunEndOfFramePhase() {
    size_t n = slots_.size();
    std::vector<int> due;
    for (size_t i = 0; i < n; ++i) {
        RoutineState& s = *slots_[i];
        if (s.active && !s.stopRequested && s.wait.kind == RoutineWait::Kind::EndOfFrame &&
            s.wait.frame <= Time::frameCount())
            due.push_back(static_cast<int>(i));
    }
    // Routines that wait for the end of frame again during this phase resume next frame.
    for (int i : due) {
        RoutineState& s = *slots_[static_cast<size_t>(i)];
        // An earlier routine in the list may have stopped this one since the list was made.
        if (!s.active || s.stopRequested) continue;
        if (OwnerGone(s)) {
            Finish(i);
            continue;
        }
        Resume(i);
        // Set stamped the current frame; a new wait made in frame 10 becomes 11, so it cannot
        // match again before then.
        if (s.active && s.wait.kind == RoutineWait::Kind::EndOfFrame) s.wait.frame = Time::frameCount() + 1;
    }
}

void RoutineScheduler::StopAll() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i]->active) Finish(static_cast<int>(i));
}

}  // namespace engine
