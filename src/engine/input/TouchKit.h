#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/input/InputBindings.h"

namespace engine {

struct InputEvent;
class TouchControl;

// A named two-axis control (a joystick or a look pad) as readers see it. Its value is the sum of
// what its sources gave for this frame (the on-screen control, a gamepad stick, mouse motion, a
// script), each component clamped to -1..1; it reads zero while the control is inactive.
// Axes: x to the right, y upwards (a finger or stick pushed up gives y > 0).
class TouchAxis {
public:
    const std::string& name() const { return name_; }
    Vector2 value() const { return value_; }
    float x() const { return value_.x; }
    float y() const { return value_.y; }

private:
    friend class TouchKit;
    std::string name_;
    // Sources that hold a value until they change it (sticks).
    std::map<std::string, Vector2> steady_;
    // Motion given since the last latch (look pads, the mouse); used up by the latch.
    std::map<std::string, Vector2> motion_;
    Vector2 value_{0, 0};
};

// The touch-control kit of a world: buttons and axis controls addressed by name, fed by the
// on-screen controls (TouchJoystick, TouchPad, TouchButton), by desktop bindings (keys, mouse,
// gamepad; see InputBindings) and by ScriptedInput. One per world, as an engine System.
//
// Frame rule: everything readers see is latched at the start of each frame (BeginFrame, before
// any hook runs) and stays the same for the whole frame, whoever reads first. A change (a key, a
// finger, a gamepad button, a script action, an activation) counts from the first frame that
// starts after it: events the app hands over between frames count for the next frame; a change
// made by code during frame N counts from frame N+1.
//
// Buttons: a button is held while at least one source holds it (a key and an on-screen button
// together: held until both let go). Each frame reports at most one change of its held state:
// GetButtonDown is true in the frame it became held, GetButtonUp in the frame it stopped. A press
// and release that both fall between two frame starts are not lost: that frame reports down (and
// held), the next one up. Flickers beyond that within one frame are merged.
//
// Activation: an inactive control reads zero (axes) and never held (buttons); its on-screen
// control lets go of its fingers and lets touches through to what lies below.
//
// Routing of pointers: fingers (and the mouse while it acts as a finger) reach the on-screen
// controls through the UI event system, which hands each touch to the top-most control under it,
// so a finger that lands on a button is not also a look-pad drag; only a pad with swipe-in takes
// over a finger that slides onto it. HandleEvent ignores touch pointers altogether and uses the
// mouse only while the pointer is captured (then its motion drives the mouse-look control and
// its buttons the bound buttons, and the on-screen controls ignore the mouse pointer).
class TouchKit : public System {
public:
    TouchKit();
    ~TouchKit() override;

    // The current world's kit; null when it has none.
    static TouchKit* Current();
    // The world's kit, added to it when it has none. Call it outside World::Step.
    static TouchKit& Install(World& world);

    // Reading (this frame's latched state). Unknown names read as zero / not held.
    TouchAxis& GetAxisControl(const std::string& name);
    Vector2 GetAxis(const std::string& name) const;
    bool GetButton(const std::string& name) const;
    bool GetButtonDown(const std::string& name) const;
    bool GetButtonUp(const std::string& name) const;
    // The frame whose start the state was latched at (0 before the first frame).
    long long latchedFrame() const { return latchedFrame_; }

    // Options of a control by name (axis controls and buttons share the names). Swipe-in: a
    // finger that lands elsewhere and slides onto the control is taken up. Swipe-out: a finger
    // that slides off keeps driving it. Applied to the on-screen controls of that name at once
    // and to ones that appear later.
    void SetSwipeIn(const std::string& name, bool on);
    void SetSwipeOut(const std::string& name, bool on);
    // Takes effect at the next frame start.
    void SetControlActive(const std::string& name, bool active);
    bool IsControlActive(const std::string& name) const;

    // Sources. `source` names who holds the button ("key:w", "ui:3", "script:1").
    void PressButton(const std::string& name, const std::string& source);
    void ReleaseButton(const std::string& name, const std::string& source);
    // Lets go of every button held by sources whose name starts with `prefix`, and drops their
    // axis values.
    void ReleaseSources(const std::string& prefix);
    // The same for exactly one source.
    void ReleaseSource(const std::string& source);
    // A value that stays until changed or cleared (a stick).
    void SetAxisSource(const std::string& name, const std::string& source, const Vector2& value);
    void ClearAxisSource(const std::string& name, const std::string& source);
    // Motion for the next latched frame only; several calls add up.
    void AddAxisMotion(const std::string& name, const std::string& source, const Vector2& value);
    // A source name no one else uses: "<prefix>:<n>".
    std::string NewSourceName(const std::string& prefix);

    // Desktop bindings.
    void SetBindings(InputBindings bindings);
    // Throws ContentError for a broken file.
    void LoadBindings(const std::string& asset = "input/bindings");
    const InputBindings& bindings() const { return bindings_; }
    // Keys, mouse (see the routing rule above) and gamepads. Returns whether the event was used.
    // The wheel taps its bound buttons only while the pointer is captured (a free pointer
    // scrolls the UI).
    // Losing focus lets go of everything held by keys, mouse and gamepads.
    bool HandleEvent(const InputEvent& event);

    // Mouse look (the app owns relative mouse mode): the kit wants the pointer captured while
    // mouse look is enabled and the player has not given the pointer back with the release key
    // (Escape by default; while captured, that press does nothing else). A left click that lands
    // on no UI, or on the mouse-look pad, takes it again; enabling mouse look takes it too. The
    // app calls SetPointerCaptured when it has switched relative mode; buttons the mouse held rise
    // when the capture ends.
    void SetMouseLookEnabled(bool on);
    bool mouseLookEnabled() const { return mouseLook_; }
    bool WantsPointerCapture() const { return mouseLook_ && !pointerReleased_ && pointerHolds_.empty(); }
    // A panel that wants clicks frees the pointer while it holds it (several may at once); mouse
    // look takes the pointer again when the last one lets go, without a click.
    void HoldPointerFree(const void* holder);
    void ReleasePointerHold(const void* holder);
    bool pointerHeldFree() const { return !pointerHolds_.empty(); }
    void SetPointerCaptured(bool captured);
    bool pointerCaptured() const { return captured_; }

    // On-screen controls register while enabled (TouchControl does it).
    void Attach(TouchControl& control);
    void Detach(TouchControl& control);
    // The enabled on-screen controls named `name` (a joystick, pad or button).
    std::vector<TouchControl*> FindControls(const std::string& name) const;
    template <class T>
    T* FindControl(const std::string& name) const {
        for (TouchControl* c : FindControls(name))
            if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    // A finger drives at most one joystick or pad. Claim always succeeds (a new press replaces
    // a stale claim); the previous owner drops the finger at its next sample.
    void ClaimPointer(int pointerId, TouchControl& control);
    void ReleasePointer(int pointerId, const TouchControl& control);
    TouchControl* PointerOwner(int pointerId) const;

    // Called at each frame start, before the latch, with the frame number (scripted sources act
    // here so their actions land exactly like events between frames).
    int AddFrameStartHook(std::function<void(long long frame)> hook);
    void RemoveFrameStartHook(int id);

    // Recording and replay of what readers see. The observer hears each frame right after its
    // latch (the frame number). With a playback set, the latch takes the buttons' and axes' state
    // from it instead of from the sources: `play` calls PlayButton / PlayAxis for what changed
    // since the last frame, and the rest stays as it was (the on-screen controls still follow
    // their fingers, but what they hold is not seen). Empty functions remove them.
    void SetLatchObserver(std::function<void(long long frame)> observer) {
        latchObserver_ = std::move(observer);
    }
    void SetPlayback(std::function<void(long long frame)> play) { playback_ = std::move(play); }
    void PlayButton(const std::string& name, bool held, bool down, bool up);
    void PlayAxis(const std::string& name, const Vector2& value);
    // The latched state of every button and axis control known, in name order.
    void ForEachLatchedButton(
        const std::function<void(const std::string&, bool held, bool down, bool up)>& f) const;
    void ForEachLatchedAxis(const std::function<void(const std::string&, const Vector2&)>& f) const;

    void BeginFrame() override;

private:
    struct ButtonState {
        std::set<std::string> holders;
        // The first change of "held by anyone" since the last latch, if any.
        std::optional<bool> pendingChange;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct ControlOptions {
        bool active = true;
        bool activeLatched = true;
        std::optional<bool> swipeIn, swipeOut;
    };
    struct Gamepad {
        std::map<std::string, float> axes;
        std::set<std::string> triggersHeld;
    };

    void Latch();
    void ReleaseMatching(const std::function<bool(const std::string&)>& matches);
    void ApplyOptions(TouchControl& control) const;
    const ButtonState* FindButton(const std::string& name) const;
    bool Active(const std::string& name) const;
    void OnGamepadAxis(const InputEvent& e);
    void OnMouseDown(const InputEvent& e);
    bool ClickTakesPointer(const Vector2& at) const;
    static std::string PadSource(int device);

    std::map<std::string, ButtonState> buttons_;
    std::map<std::string, TouchAxis> axes_;
    std::map<std::string, ControlOptions> options_;
    std::vector<TouchControl*> controls_;
    std::map<int, TouchControl*> pointerOwners_;
    std::map<int, Gamepad> gamepads_;
    std::vector<std::pair<int, std::function<void(long long)>>> hooks_;
    std::set<const void*> pointerHolds_;
    InputBindings bindings_;
    std::function<void(long long)> latchObserver_;
    std::function<void(long long)> playback_;
    long long latchedFrame_ = 0;
    int nextHookId_ = 1;
    int nextSource_ = 1;
    bool mouseLook_ = false;
    bool pointerReleased_ = false;
    bool captured_ = false;
};

}  // namespace engine
