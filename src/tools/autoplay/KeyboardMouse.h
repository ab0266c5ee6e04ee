#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine/app/InputEvent.h"
#include "tools/autoplay/FingerTarget.h"
#include "tools/autoplay/StickKeys.h"
#include "tools/autoplay/TouchBackEnd.h"

namespace engine {
class TouchKit;
class Window;
}  // namespace engine

// Keyboard and mouse as a desktop player uses them, posted to the window as real key and mouse
// events. Each finger is read by what it went down on (FingerTarget):
//   - the movement stick: its push, measured from the ring's centre, held as the keys bound to
//     Forward, Back, Left and Right (StickKeys, beyond kStickThreshold);
//   - the mouse-look pad: its strokes as relative mouse motion of the same strength (the pad's
//     canvas units against the bindings' pixelsPerUnit), sent only while the pointer is captured;
//   - an on-screen button a mouse button holds (Fire): that button, pressed and released;
//   - an on-screen button a key holds (Reload, Jump, Grenade, ...): that key;
//   - anything else (panels, rows, the respawn and video buttons, results and cards): a left
//     click at the point, after the release key has given a captured pointer back.
// Once nothing needs the free pointer any more and mouse look is on again, a left click on free
// screen (no UI there, or the look pad) takes the pointer back, as a player does.
// Events go out in the order the fingers asked for them; a click waits for the pointer to be
// free (the window gives it back during the frame after the release key).
// A lost focus lets go of every key and button (the kit does so); the stick's keys and a held
// mouse button still wanted are pressed again at once.
class KeyboardMouse : public TouchBackEnd {
public:
    static constexpr float kStickThreshold = 0.3f;
    // Frames after a click on a panel before the pointer is taken back: a second click on the
    // same page usually follows.
    static constexpr int kRecaptureDelay = 6;
    // Frames a click waits for the pointer before it is dropped.
    static constexpr int kReleaseTimeout = 60;
    // Frames before the release key is pressed again while the pointer stays captured.
    static constexpr int kReleaseRetry = 3;

    KeyboardMouse(engine::TouchKit& kit, engine::Window& window);
    ~KeyboardMouse() override;

    void Down(int finger, const engine::Vector2& at, bool tap) override;
    void Move(int finger, const engine::Vector2& at) override;
    void Up(int finger, const engine::Vector2& at) override;
    bool Landed(int finger) const override { return fingers_.count(finger) > 0; }
    bool Delivered(int finger) const override;
    void AfterFrame(long long frame) override;

private:
    struct Finger {
        FingerTarget target;
        engine::Vector2 at{0, 0};
        StickKeys keys;
    };
    struct Step {
        enum class Kind { FreePointer, Send, Look };
        Kind kind = Kind::Send;
        engine::InputEvent event;
        // Kind::Look: mouse motion in drawable pixels.
        engine::Vector2 motion{0, 0};
        // Frames that must have passed since the step before it went out.
        int gap = 0;
        long long queued = 0;
        // The finger it is for.
        int finger = -1;
    };

    void Queue(int finger, Step step);
    void QueueKey(int finger, const std::string& key, bool down);
    void QueueButton(int finger, int button, bool down, const engine::Vector2& at, int gap = 0);
    void QueueFreePointer(int finger);
    void Run();
    void SendLook(const engine::Vector2& motion);
    void Send(const engine::InputEvent& event);
    void PressStick(int id, Finger& finger, StickKeys keys);
    StickKeys StickKeysAt(const Finger& finger, const engine::Vector2& at) const;
    engine::Vector2 LookMotion(const Finger& finger, const engine::Vector2& from,
                               const engine::Vector2& to) const;
    void TakePointerBack(long long frame);

    void OnFocusLost();

    engine::TouchKit& kit_;
    engine::Window& window_;
    int focusListener_ = 0;
    std::map<int, Finger> fingers_;
    std::deque<Step> steps_;
    engine::Vector2 cursor_{0, 0};
    engine::Vector2 lookCarry_{0, 0};
    long long lastStep_ = -1;
    long long releaseSent_ = -1000;
    long long lastPanelUp_ = -1000;
    long long lastRecapture_ = -1000;
};
