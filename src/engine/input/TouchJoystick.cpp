/*
 * Turns one finger's position into a stick deflection and moves the ring and knob to match.
 * Pointer events only decide who holds the stick, through Take and Drop; the deflection is
 * computed in Sample, so a touch that comes and goes between two samples gives no axis value. Take
 * claims the pointer in the kit and Drop gives it back, which keeps one finger from driving two
 * controls that use these claims.
 */
#include "engine/input/TouchJoystick.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

REGISTER_COMPONENT(TouchJoystick);

void TouchJoystick::Configure(ConfigReader& r) {
    TouchControl::Configure(r);
    r.Reference("base", base);
    r.Reference("knob", knob);
    r.Field("radius", radius);
    r.Field("dynamicOrigin", dynamicOrigin);
}

void TouchJoystick::Awake() {
    // Without a separate base, a dynamic origin would move the touch area itself under the finger.
    if (dynamicOrigin && (!base || base.Get() == rectTransform())) {
        Log::Warn("joystick '{}' on '{}' has a dynamic origin but no base of its own; its origin stays fixed",
                  controlName, gameObject().name);
        dynamicOrigin = false;
    }
    // The rest positions are taken once, here. Drop returns the base and knob to them, so a layout
    // change made later is not picked up.
    if (base) baseRest_ = base->anchoredPosition;
    if (knob) knobRest_ = knob->anchoredPosition;
}

RectTransform* TouchJoystick::Base() const {
    return base ? base.Get() : rectTransform();
}

float TouchJoystick::Radius() const {
    if (radius > 0) return radius;
    RectTransform* b = Base();
    float r = b ? b->rect().width * 0.5f : 0.f;
    // A base with no width gives 1, since Sample divides by this.
    return r > 0 ? r : 1.f;
}

Vector2 TouchJoystick::OffsetFromCentre(const Vector2& screen) const {
    RectTransform* b = Base();
    Vector2 local(0, 0);
    if (!b || !b->ScreenToLocalPoint(screen, local)) return {0, 0};
    UiRect r = b->rect();
    // The rect's own origin is included, so any pivot works: a rect at (0, 0) sized 200 by 200 has
    // its centre at (100, 100), one at (-100, -100) has it at (0, 0).
    return local - Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

// Needs a kit; both callers make sure of that by checking Accepts first.
void TouchJoystick::Take(const PointerEventData& d) {
    kit()->ClaimPointer(d.pointerId, *this);
    finger_ = Finger{d.pointerId, d.pressPosition, d.position};
    if (dynamicOrigin && base) {
        // Move the ring under the finger: its offset in the base's units, scaled into the parent's.
        Vector2 offset = OffsetFromCentre(d.position);
        Vector3 s = base->transform().GetLocalScale();
        // An offset of (40, -20) at scale 0.5 moves the base by (20, -10). The centre is then
        // under the finger, so the stick starts from zero.
        base->anchoredPosition += Vector2(offset.x * s.x, offset.y * s.y);
    }
}

void TouchJoystick::Drop() {
    if (!finger_) return;
    if (TouchKit* k = kit()) {
        // The finger's id is needed here, so the reset has to come after.
        k->ReleasePointer(finger_->id, *this);
        k->ClearAxisSource(controlName, sourceName());
    }
    finger_.reset();
    value_ = {0, 0};
    if (dynamicOrigin && base) base->anchoredPosition = baseRest_;
    ShowKnob();
}

void TouchJoystick::ShowKnob() {
    if (knob) knob->anchoredPosition = knobRest_ + value_ * Radius();
}

void TouchJoystick::OnPointerDown(PointerEventData& d) {
    if (!finger_ && Accepts(d)) Take(d);
}

void TouchJoystick::OnPointerUp(PointerEventData& d) {
    if (finger_ && finger_->id == d.pointerId && !d.dragging) Drop();
}

void TouchJoystick::OnPointerEnter(PointerEventData& d) {
    // Accepts stands before the owner check because it also rules out a null kit.
    if (!swipeIn || finger_ || !d.pressed || !Accepts(d) || kit()->PointerOwner(d.pointerId)) return;
    Take(d);
}

void TouchJoystick::OnPointerExit(PointerEventData& d) {
    if (finger_ && finger_->id == d.pointerId && (!d.pressed || !swipeOut)) Drop();
}

void TouchJoystick::Sample(TouchKit& kit) {
    if (!finger_) return;
    // A later ClaimPointer by another control replaces this one's claim, and the stick then lets
    // go here.
    if (!StillDown(*finger_) || kit.PointerOwner(finger_->id) != this) {
        Drop();
        return;
    }
    // Pointer cannot return null here, as StillDown has just required the data.
    Vector2 v = OffsetFromCentre(Pointer(finger_->id)->position) / Radius();
    float len = glm::length(v);
    // At radius 100, an offset of (30, 40) gives (0.3, 0.4), while (150, 0) gives 1.5 and is cut
    // to (1, 0). The direction is kept, and the knob never leaves the circle.
    value_ = len > 1 ? v / len : v;
    ShowKnob();
    kit.SetAxisSource(controlName, sourceName(), value_);
}

void TouchJoystick::ReleaseFingers() {
    Drop();
}

}  // namespace engine
