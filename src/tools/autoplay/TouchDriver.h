#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

class TouchBackEnd;
namespace engine {
class GameObject;
class TouchKit;
class Window;
}  // namespace engine

// How the autopilot's fingers reach the game, as three kinds of player would play:
//   Fingers:  a touch screen, several fingers at once (ScriptedFingers; no window needed);
//   Mouse:    the mouse as one finger on the on-screen controls, in a window (MouseFinger);
//   Keyboard: keys for the stick and the buttons, mouse look, clicks on the pages (KeyboardMouse).
enum class InputStyle { Fingers, Mouse, Keyboard };

// The autopilot's fingers. Everything it does on screen goes through here as pointer down,
// move and up at screen points (pixels, origin top-left), delivered at the next frame start
// exactly as a person's input would arrive: the on-screen controls and buttons react to them,
// nothing else does. The style chosen at construction decides what a person does for them:
// touches queued on the kit's scripted source, or real mouse and key events posted to the
// window (the same event pump a person's input goes through).
//
// Fingers are numbered by the caller; a tap is a finger of its own that rises `holdFrames`
// frames after it went down. A point is only touched when the widget meant is the top-most
// thing under it (HitPoint), so a covered button is not pressed through whatever covers it.
class TouchDriver {
public:
    static constexpr int kFirstTapFinger = 100;

    // Mouse and Keyboard need the window; throws std::invalid_argument without one.
    explicit TouchDriver(engine::TouchKit& kit, InputStyle style = InputStyle::Fingers,
                         engine::Window* window = nullptr);
    ~TouchDriver();
    TouchDriver(const TouchDriver&) = delete;
    TouchDriver& operator=(const TouchDriver&) = delete;

    // The screen rect of an active UI object; empty when it is inactive or has no rect.
    static std::optional<engine::UiRect> ScreenRect(const engine::GameObject* widget);
    // The enabled, active on-screen control of the kit called `controlName`.
    engine::GameObject* Control(const std::string& controlName) const;
    // A point of the widget's rect where a touch lands on the widget itself (or one of its
    // children): its centre when that is free, else the first free point of a 5 x 5 grid.
    static std::optional<engine::Vector2> HitPoint(const engine::GameObject* widget);

    void Down(int finger, const engine::Vector2& at);
    void Move(int finger, const engine::Vector2& at);
    void Up(int finger);
    bool IsDown(int finger) const { return down_.count(finger) > 0; }
    // Whether the finger's press has reached the game, so what follows acts on what it holds.
    bool Landed(int finger) const;
    InputStyle style() const { return style_; }
    // Where the finger is (last down or move); (0, 0) when it is up.
    engine::Vector2 Position(int finger) const;

    // Taps the widget where it can be hit; false (nothing touched) when it cannot.
    bool Tap(const engine::GameObject* widget, int holdFrames = 2);
    void TapAt(const engine::Vector2& at, int holdFrames = 2);
    // Taps not yet over: still down, or their release not yet taken in by the game (a frame
    // must start after it went out), so what a tap changes is on screen before the next one.
    int tapsInFlight() const { return static_cast<int>(taps_.size()); }

    // After each frame ran: counts down the taps (each call counts) and lifts those that are
    // due; the back end's once-a-frame work runs once a frame however often this is called.
    void Tick();
    // Lifts every finger.
    void LiftAll();

    // When (unscaled seconds) the close button of the video showing now was last tapped; -1: not yet.
    double videoCloseTappedAt() const { return videoCloseTappedAt_; }
    void SetVideoCloseTappedAt(double at) { videoCloseTappedAt_ = at; }

private:
    struct PendingTap {
        int finger;
        int framesLeft;
        engine::Vector2 at;
        // The frame after which its release had gone out; -1 before.
        long long releasedAfter = -1;
    };

    void Press(int finger, const engine::Vector2& at, bool tap);

    engine::TouchKit& kit_;
    InputStyle style_;
    std::unique_ptr<TouchBackEnd> backEnd_;
    long long lastFrame_ = -1;
    std::map<int, engine::Vector2> down_;
    std::vector<PendingTap> taps_;
    int nextTapFinger_ = kFirstTapFinger;
    double videoCloseTappedAt_ = -1;
};
