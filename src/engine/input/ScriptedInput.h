#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class TouchKit;

// Input played from a script, for tests and the autopilot: it presses and releases kit buttons,
// sets axis values and puts fingers on the screen, all through the same paths as a person's input
// (kit sources and UI event system pointers), never by calling game code.
//
// Every action is due at the start of a frame: at that frame's start, before the kit latches,
// the due actions run in the order they were given, exactly as if they had arrived between
// frames. So an action due at frame F is seen by every reader in frame F. The forms without a
// frame are due at the next frame start (frame Time::frameCount() + 1).
//
// Buttons and axes are held under one source of its own, so a scripted press and a key on the
// same button hold it together. Pointer actions need a UI event system in the world (otherwise
// the due frame throws std::logic_error); use pointer ids of your own (0 and up: the mouse is
// UiEventSystem::kMousePointerId). Must not outlive the kit; on destruction it lets go of what
// it holds.
class ScriptedInput {
public:
    explicit ScriptedInput(TouchKit& kit);
    ~ScriptedInput();
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    void PressAt(long long frame, const std::string& button);
    void ReleaseAt(long long frame, const std::string& button);
    // Held through frames [frame, frame + frames).
    void HoldFor(long long frame, long long frames, const std::string& button);
    // Stays until changed; (0, 0) withdraws it.
    void SetAxisAt(long long frame, const std::string& control, const Vector2& value);
    // Motion for that one frame (a look pad's kind of value).
    void MoveAxisAt(long long frame, const std::string& control, const Vector2& value);

    void PointerDownAt(long long frame, int pointerId, const Vector2& screen);
    void PointerMoveAt(long long frame, int pointerId, const Vector2& screen);
    void PointerUpAt(long long frame, int pointerId, const Vector2& screen);
    // Down at `from` in frame `frame`, then one move a frame in `frames` equal steps to `to`,
    // and up at `to` one frame later (unless `lift` is false).
    void DragAt(long long frame, int pointerId, const Vector2& from, const Vector2& to, int frames,
                bool lift = true);

    void Press(const std::string& button);
    void Release(const std::string& button);
    void SetAxis(const std::string& control, const Vector2& value);
    void MoveAxis(const std::string& control, const Vector2& value);
    void PointerDown(int pointerId, const Vector2& screen);
    void PointerMove(int pointerId, const Vector2& screen);
    void PointerUp(int pointerId, const Vector2& screen);

    // Lets go of every button and axis value of this source now (the kit sees it next frame).
    void ReleaseAll();
    // Actions not yet due.
    size_t pending() const { return actions_.size(); }
    const std::string& source() const { return source_; }

private:
    static long long NextFrame();
    void At(long long frame, std::function<void()> action);
    void RunDue(long long frame);

    TouchKit& kit_;
    std::string source_;
    std::multimap<long long, std::function<void()>> actions_;
    int hook_ = 0;
};

}  // namespace engine
