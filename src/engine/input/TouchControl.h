#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;
class RectTransform;
class TouchKit;
struct PointerEventData;

// Base of the on-screen controls of the touch kit. A control sits on a UI object whose graphic
// takes the touches (its touch area); it registers with the world's kit while enabled, under
// `controlName`. Fingers arrive through the UI event system, each with its own pointer id, so
// several controls are driven at once.
//
// Every frame start, before the kit latches, the kit calls Sample: the control settles its
// fingers (one whose release was never delivered, for instance a finger that slid in from
// elsewhere, is dropped once the event system no longer has it pressed) and hands its value to
// the kit. Without a kit in the world the control does nothing.
class TouchControl : public Component {
public:
    std::string controlName;
    // Identifies the control to the control-layout customisation; -1 when it takes no part.
    int layoutId = -1;
    bool swipeIn = false;
    bool swipeOut = true;
    // While inactive the control's graphics are drawn at this share of their alpha (1: as usual),
    // so a player sees that it does not answer.
    float inactiveAlpha = 1;

    // Fields: controlName (required), layoutId, swipeIn, swipeOut, inactiveAlpha (0..1).
    void Configure(ConfigReader& r) override;

    // Whether the kit has this control active this frame (true without a kit).
    bool controlActive() const;
    RectTransform* rectTransform() const;

protected:
    struct Finger {
        int id = 0;
        // Where this press started: a new press of the same pointer id is another finger.
        Vector2 pressPosition{0, 0};
        // Position at the last sample.
        Vector2 last{0, 0};
    };

    void OnEnable() override;
    void OnDisable() override;

    TouchKit* kit() const { return kit_; }
    // The name this control's presses and values go to the kit under.
    const std::string& sourceName() const { return source_; }

    virtual void Sample(TouchKit& kit) = 0;
    // Forgets every finger and withdraws the control's value from the kit.
    virtual void ReleaseFingers() = 0;
    // Inactive: let go of the fingers and let touches through (the graphics of the control's
    // subtree stop taking pointers); active again: they take pointers as before.
    virtual void OnActivationChanged(bool active);

    // Whether this control may take the pointer of `d`: the control is active, and the pointer
    // is not the mouse while the kit holds it captured for mouse look.
    bool Accepts(const PointerEventData& d) const;
    bool Accepts(int pointerId) const;
    // Whether the finger is still the same press, down.
    bool StillDown(const Finger& f) const;
    // The event system's current data of a pointer; null when it is not known.
    static const PointerEventData* Pointer(int pointerId);
    // Canvas units per screen pixel are 1 / this.
    float CanvasScale() const;

private:
    friend class TouchKit;
    TouchKit* kit_ = nullptr;
    std::string source_;
    // The graphics that took pointers before the control was deactivated.
    std::vector<Ref<Graphic>> muted_;
    // The graphics faded while inactive, with the alpha factor each had.
    std::vector<std::pair<Ref<Graphic>, float>> faded_;
    bool deactivated_ = false;
};

}  // namespace engine
