/*
 * Turns finger motion on a pad into axis motion for the kit. The pointer handlers keep the list of
 * fingers, and Sample reads it, drops the fingers that are up or claimed elsewhere, and passes on
 * the motion of the first one left. Take and Drop pair each list entry with a claim in the kit.
 */
#include "engine/input/TouchPad.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

REGISTER_COMPONENT(TouchPad);

void TouchPad::Configure(ConfigReader& r) {
    TouchControl::Configure(r);
    r.Field("sensitivity", sensitivity);
    if (sensitivity <= 0) r.Fail("sensitivity", "must be above 0");
}

bool TouchPad::Tracks(int pointerId) const {
    return std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == pointerId; });
}

void TouchPad::Take(const PointerEventData& d) {
    if (Tracks(d.pointerId)) return;
    kit()->ClaimPointer(d.pointerId, *this);
    fingers_.push_back({d.pointerId, d.pressPosition, d.position});
}

void TouchPad::Drop(int pointerId) {
    if (!Tracks(pointerId)) return;
    std::erase_if(fingers_, [&](const Finger& f) { return f.id == pointerId; });
    if (TouchKit* k = kit()) k->ReleasePointer(pointerId, *this);
}

void TouchPad::OnPointerDown(PointerEventData& d) {
    if (Accepts(d)) Take(d);
}

void TouchPad::OnPointerUp(PointerEventData& d) {
    // A dragging finger stays listed here; Sample drops it once it is no longer down.
    if (!d.dragging) Drop(d.pointerId);
}

void TouchPad::OnPointerEnter(PointerEventData& d) {
    if (!swipeIn || !d.pressed || !Accepts(d) || Tracks(d.pointerId)) return;
    // A claimed finger stays with its owner, since ClaimPointer in Take would succeed and pull it
    // away.
    if (kit()->PointerOwner(d.pointerId)) return;
    Take(d);
}

void TouchPad::OnPointerExit(PointerEventData& d) {
    if (!d.pressed || !swipeOut) Drop(d.pointerId);
}

void TouchPad::Sample(TouchKit& kit) {
    // Ids are gathered first because Drop erases from fingers_, which would break the loop over
    // it.
    std::vector<int> gone;
    for (const Finger& f : fingers_)
        if (!StillDown(f) || kit.PointerOwner(f.id) != this) gone.push_back(f.id);
    for (int id : gone) Drop(id);

    value_ = {0, 0};
    for (size_t i = 0; i < fingers_.size(); ++i) {
        Finger& f = fingers_[i];
        Vector2 now = Pointer(f.id)->position;
        if (i == 0) {
            // With sensitivity 20 and a canvas scale of 2, 10 pixels to the right give 10 / 2 / 20
            // = 0.25.
            Vector2 moved = (now - f.last) / CanvasScale() / sensitivity;
            // Screen y grows downwards.
            value_ = {math::Clamp(moved.x, -1, 1), math::Clamp(-moved.y, -1, 1)};
        }
        // Waiting fingers are updated too, so one that moves up to first place brings no stored
        // motion.
        f.last = now;
    }
    if (value_ != Vector2(0, 0)) kit.AddAxisMotion(controlName, sourceName(), value_);
}

void TouchPad::ReleaseFingers() {
    std::vector<int> ids;
    for (const Finger& f : fingers_) ids.push_back(f.id);
    for (int id : ids) Drop(id);
    value_ = {0, 0};
}

}  // namespace engine
