#pragma once

#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/TouchControl.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {

// An on-screen stick of the touch kit. Its own rect is the touch area; `base` (a child rect, the
// stick's ring) and `knob` (a child of the base) are what the player sees. The axis control
// `controlName` gets the knob's offset from the base's centre divided by `radius`, clamped to the
// unit circle (y > 0 when pushed up); it reads zero while no finger holds the stick.
//
// Fixed origin: the base stays where it is laid out, so a finger landing off-centre deflects the
// stick at once. Dynamic origin: the base jumps to where the finger lands and goes back when it
// rises. One finger drives the stick; it keeps driving it when it slides off the area unless
// `swipeOut` is off. With `swipeIn` a finger that is down elsewhere and slides onto the area
// takes the stick, unless it already drives another stick or pad.
class TouchJoystick : public TouchControl,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler {
public:
    Ref<RectTransform> base;
    Ref<RectTransform> knob;
    // In the base's units; 0 or less: half the base's width.
    float radius = 0;
    bool dynamicOrigin = false;

    // Fields: controlName, layoutId, swipeIn, swipeOut, base, knob (object paths), radius,
    // dynamicOrigin. Without a base the stick's own rect is the base (and the origin is fixed).
    void Configure(ConfigReader& r) override;

    // The stick's own contribution at the last frame start.
    Vector2 value() const { return value_; }
    bool held() const { return finger_.has_value(); }

    void Awake() override;
    void OnPointerDown(PointerEventData& d) override;
    void OnPointerUp(PointerEventData& d) override;
    void OnPointerEnter(PointerEventData& d) override;
    void OnPointerExit(PointerEventData& d) override;

protected:
    void Sample(TouchKit& kit) override;
    void ReleaseFingers() override;

private:
    RectTransform* Base() const;
    float Radius() const;
    void Take(const PointerEventData& d);
    void Drop();
    // Offset of a screen point from the base's centre, in the base's units.
    Vector2 OffsetFromCentre(const Vector2& screen) const;
    void ShowKnob();

    std::optional<Finger> finger_;
    Vector2 value_{0, 0};
    Vector2 baseRest_{0, 0};
    Vector2 knobRest_{0, 0};
};

}  // namespace engine
