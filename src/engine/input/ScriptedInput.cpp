/*
 * Keeps a queue of actions keyed by frame number and runs the due ones from a hook that the touch
 * kit calls at each frame start. The public methods only queue closures; the kit or the UI event
 * system is touched when a closure runs. Since the hook comes before the kit latches, a press
 * queued for a frame is readable in that same frame.
 */
#include "engine/input/ScriptedInput.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

namespace {

// Looked up when an action runs, not when it is queued, so the UI event system may be created
// after the script is written.
UiEventSystem& Ui() {
    UiEventSystem* ui = UiEventSystem::Current();
    if (!ui) throw std::logic_error("scripted pointer events need a UI event system in the world");
    return *ui;
}

}  // namespace

ScriptedInput::ScriptedInput(TouchKit& kit) : kit_(kit), source_(kit.NewSourceName("script")) {
    hook_ = kit_.AddFrameStartHook([this](long long frame) { RunDue(frame); });
}

// The hook captures this object, so it must go before the queue does; actions still queued are
// dropped unrun.
ScriptedInput::~ScriptedInput() {
    kit_.RemoveFrameStartHook(hook_);
    kit_.ReleaseSource(source_);
}

long long ScriptedInput::NextFrame() {
    // An action running at the start of frame F already sees F as the count, so what it queues
    // this way is due at F + 1.
    return Time::frameCount() + 1;
}

void ScriptedInput::At(long long frame, std::function<void()> action) {
    // A multimap keeps entries with equal keys in insertion order, which gives actions of one
    // frame their order.
    actions_.emplace(frame, std::move(action));
}

void ScriptedInput::RunDue(long long frame) {
    while (!actions_.empty() && actions_.begin()->first <= frame) {
        // Taken out of the queue before it runs, so an action may queue others; one queued for
        // this frame or an earlier one still runs in this loop.
        auto action = std::move(actions_.begin()->second);
        actions_.erase(actions_.begin());
        action();
    }
}

void ScriptedInput::PressAt(long long frame, const std::string& button) {
    At(frame, [this, button] { kit_.PressButton(button, source_); });
}

void ScriptedInput::ReleaseAt(long long frame, const std::string& button) {
    At(frame, [this, button] { kit_.ReleaseButton(button, source_); });
}

void ScriptedInput::HoldFor(long long frame, long long frames, const std::string& button) {
    // HoldFor(10, 3, b) presses at 10 and releases at 13: held in frames 10, 11 and 12, reported
    // up in 13.
    PressAt(frame, button);
    ReleaseAt(frame + frames, button);
}

void ScriptedInput::SetAxisAt(long long frame, const std::string& control, const Vector2& value) {
    At(frame, [this, control, value] {
        if (value == Vector2(0, 0))
            kit_.ClearAxisSource(control, source_);
        else
            kit_.SetAxisSource(control, source_, value);
    });
}

void ScriptedInput::MoveAxisAt(long long frame, const std::string& control, const Vector2& value) {
    At(frame, [this, control, value] { kit_.AddAxisMotion(control, source_, value); });
}

void ScriptedInput::PointerDownAt(long long frame, int pointerId, const Vector2& screen) {
    At(frame, [pointerId, screen] { Ui().PointerDown(pointerId, screen); });
}

void ScriptedInput::PointerMoveAt(long long frame, int pointerId, const Vector2& screen) {
    At(frame, [pointerId, screen] { Ui().PointerMove(pointerId, screen); });
}

void ScriptedInput::PointerUpAt(long long frame, int pointerId, const Vector2& screen) {
    At(frame, [pointerId, screen] { Ui().PointerUp(pointerId, screen); });
}

void ScriptedInput::DragAt(long long frame, int pointerId, const Vector2& from, const Vector2& to, int frames,
                           bool lift) {
    PointerDownAt(frame, pointerId, from);
    // At least one step avoids a division by zero. From x = 0 to 100 in 4 steps at frame 10: down
    // at 10, moves to 25, 50, 75 and 100 in frames 11 to 14, up at 15.
    int steps = frames > 0 ? frames : 1;
    for (int i = 1; i <= steps; ++i)
        PointerMoveAt(frame + i, pointerId, from + (to - from) * (static_cast<float>(i) / steps));
    if (lift) PointerUpAt(frame + steps + 1, pointerId, to);
}

void ScriptedInput::Press(const std::string& button) {
    PressAt(NextFrame(), button);
}
void ScriptedInput::Release(const std::string& button) {
    ReleaseAt(NextFrame(), button);
}
void ScriptedInput::SetAxis(const std::string& control, const Vector2& value) {
    SetAxisAt(NextFrame(), control, value);
}
void ScriptedInput::MoveAxis(const std::string& control, const Vector2& value) {
    MoveAxisAt(NextFrame(), control, value);
}
void ScriptedInput::PointerDown(int pointerId, const Vector2& screen) {
    PointerDownAt(NextFrame(), pointerId, screen);
}
void ScriptedInput::PointerMove(int pointerId, const Vector2& screen) {
    PointerMoveAt(NextFrame(), pointerId, screen);
}
void ScriptedInput::PointerUp(int pointerId, const Vector2& screen) {
    PointerUpAt(NextFrame(), pointerId, screen);
}

void ScriptedInput::ReleaseAll() {
    // Queued actions stay queued, so a later press can take hold again.
    kit_.ReleaseSource(source_);
}

}  // namespace engine
