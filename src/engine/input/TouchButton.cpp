/*
 * Keeps a list of the fingers on an on-screen button and turns its changes between empty and
 * non-empty into a press or release under the control's own source. Pointer events edit the list
 * at once through Add and Remove, while Sample drops fingers whose press ended without an event
 * reaching the button. Every change to the list goes on to UpdateHold, the one place that tells
 * the kit and tints the graphic.
 */
#include "engine/input/TouchButton.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

REGISTER_COMPONENT(TouchButton);

void TouchButton::Configure(ConfigReader& r) {
    TouchControl::Configure(r);
    r.Field("pressedTint", pressedTint);
}

bool TouchButton::Tracks(int pointerId) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == pointerId; });
}

void TouchButton::Add(const PointerEventData& d) {
    if (Tracks(d.pointerId)) return;
    // The press position is kept even for a finger that slid in, because StillDown compares it to
    // tell this press from a later one with the same id.
    fingers_.push_back({d.pointerId, d.pressPosition, d.position});
    UpdateHold();
}

void TouchButton::Remove(int pointerId) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == pointerId; });
    UpdateHold();
}

void TouchButton::OnPointerDown(PointerEventData& d) {
    if (Accepts(d)) Add(d);
}

void TouchButton::OnPointerUp(PointerEventData& d) {
    // A parent's drag took the press: the finger is still down on the screen.
    if (d.dragging) return;
    Remove(d.pointerId);
}

void TouchButton::OnPointerEnter(PointerEventData& d) {
    if (swipeIn && d.pressed && Accepts(d)) Add(d);
}

void TouchButton::OnPointerExit(PointerEventData& d) {
    if (!Tracks(d.pointerId)) return;
    // A finger that is no longer pressed lets go whatever swipeOut says; the flag only matters for
    // one that slides off while down.
    if (!d.pressed || !swipeOut) Remove(d.pointerId);
}

void TouchButton::Sample(TouchKit&) {
    size_t before = fingers_.size();
    std::erase_if(fingers_, [&](const Finger& f) { return !StillDown(f); });
    if (fingers_.size() != before) UpdateHold();
}

void TouchButton::ReleaseFingers() {
    fingers_.clear();
    UpdateHold();
}

void TouchButton::UpdateHold() {
    bool hold = !fingers_.empty();
    // With two fingers down, lifting one leaves the list non-empty, so the kit hears nothing until
    // the second one goes.
    if (hold == holding_) return;
    holding_ = hold;
    if (TouchKit* k = kit()) {
        if (hold)
            k->PressButton(controlName, sourceName());
        else
            k->ReleaseButton(controlName, sourceName());
    }
    if (Graphic* g = gameObject().GetComponent<Graphic>()) g->SetTint(hold ? pressedTint : Color{});
}

}  // namespace engine
