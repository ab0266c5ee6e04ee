#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
class GameObject;
class ScriptedInput;
class TouchKit;
}  // namespace engine

// The autopilot's fingers. Everything it does on screen goes through here as pointer down,
// move and up at screen points (pixels, origin top-left), queued on the touch kit's scripted
// source so the UI event system delivers them at the next frame start, exactly as a person's
// touches would arrive: the on-screen controls and buttons react to them, nothing else does.
//
// Fingers are numbered by the caller (each its own pointer id); a tap is a finger of its own
// that rises `holdFrames` frames after it went down. A point is only touched when the widget
// meant is the top-most thing under it (HitPoint), so a covered button is not pressed through
// whatever covers it.
class TouchDriver {
public:
    static constexpr int kFirstTapFinger = 100;

    explicit TouchDriver(engine::TouchKit& kit);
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
    // Where the finger is (last down or move); (0, 0) when it is up.
    engine::Vector2 Position(int finger) const;

    // Taps the widget where it can be hit; false (nothing touched) when it cannot.
    bool Tap(const engine::GameObject* widget, int holdFrames = 2);
    void TapAt(const engine::Vector2& at, int holdFrames = 2);
    // Taps still down.
    int tapsInFlight() const { return static_cast<int>(taps_.size()); }

    // Once a frame, after the frame ran: lifts the taps that are due.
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
    };

    engine::TouchKit& kit_;
    std::unique_ptr<engine::ScriptedInput> script_;
    std::map<int, engine::Vector2> down_;
    std::vector<PendingTap> taps_;
    int nextTapFinger_ = kFirstTapFinger;
    double videoCloseTappedAt_ = -1;
};
