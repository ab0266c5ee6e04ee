#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/input/TouchControl.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {

// A look area of the touch kit: its axis control `controlName` gets the finger's motion of each
// frame, `sensitivity` canvas units of motion making a full deflection (each axis clamped to
// -1..1; y > 0 when the finger moves up). A finger that does not move gives zero.
//
// One finger drives it at a time: the first that took it; when that one rises the next one
// takes over from where it is (no jump). A finger pressed on the pad drives it until it rises;
// without `swipeOut` it lets go when it slides off the pad. With `swipeIn`, a finger that is
// down elsewhere and slides onto the pad is taken up, unless it already drives a joystick or
// another pad.
class TouchPad : public TouchControl,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler {
public:
    float sensitivity = 20;

    // Fields: controlName, layoutId, swipeIn, swipeOut, sensitivity (canvas units per frame).
    void Configure(ConfigReader& r) override;

    // The pad's own contribution at the last frame start.
    Vector2 value() const { return value_; }
    int fingerCount() const { return static_cast<int>(fingers_.size()); }

    void OnPointerDown(PointerEventData& d) override;
    void OnPointerUp(PointerEventData& d) override;
    void OnPointerEnter(PointerEventData& d) override;
    void OnPointerExit(PointerEventData& d) override;

protected:
    void Sample(TouchKit& kit) override;
    void ReleaseFingers() override;

private:
    bool Tracks(int pointerId) const;
    void Take(const PointerEventData& d);
    void Drop(int pointerId);

    std::vector<Finger> fingers_;
    Vector2 value_{0, 0};
};

}  // namespace engine
