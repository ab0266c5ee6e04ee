/*
 * Ties an on-screen control to the world's touch kit and holds the rules its subclasses share for
 * taking and keeping a finger. Enabling attaches the control and disabling detaches it; in
 * between, the kit reports activation changes through OnActivationChanged. Subclasses ask Accepts
 * before taking a pointer and StillDown at each sample, and both depend on the kit pointer that
 * Attach sets and Detach clears.
 */
#include "engine/input/TouchControl.h"

#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void TouchControl::Configure(ConfigReader& r) {
    r.Field("controlName", controlName);
    r.Field("layoutId", layoutId);
    r.Field("swipeIn", swipeIn);
    r.Field("swipeOut", swipeOut);
    r.Field("inactiveAlpha", inactiveAlpha);
    if (inactiveAlpha < 0 || inactiveAlpha > 1) r.Fail("inactiveAlpha", "must lie in 0..1");
    if (controlName.empty()) r.Fail("controlName", "every on-screen control needs the name it is read by");
}

void TouchControl::OnEnable() {
    TouchKit* k = TouchKit::Current();
    if (!k) {
        Log::Warn("on-screen control '{}' ({}) has no touch kit in this world; it does nothing", controlName,
                  gameObject().name);
        // The control stays unattached, and Accepts then refuses every pointer. Attaching is tried
        // here only on enabling, so the kit has to exist first.
        return;
    }
    k->Attach(*this);
}

void TouchControl::OnDisable() {
    if (!kit_) return;
    // Must come before Detach, which clears kit_: the subclass needs the kit to withdraw its press
    // or axis value.
    ReleaseFingers();
    kit_->Detach(*this);
}

bool TouchControl::controlActive() const {
    return !kit_ || kit_->IsControlActive(controlName);
}

RectTransform* TouchControl::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

void TouchControl::OnActivationChanged(bool active) {
    if (!active) {
        ReleaseFingers();
        // A repeated deactivation must stop here, or the already faded alpha would be recorded as
        // the one to restore.
        if (deactivated_) return;
        deactivated_ = true;
        for (Graphic* g : gameObject().GetComponentsInChildren<Graphic>(true)) {
            if (inactiveAlpha < 1) {
                faded_.emplace_back(g, g->rendererAlpha());
                // With inactiveAlpha 0.5, a graphic at 0.8 is drawn at 0.4 and later goes back to
                // the stored 0.8, not to a value computed by division, which would fail for 0.
                g->SetRendererAlpha(g->rendererAlpha() * inactiveAlpha);
            }
            // Graphics that took no pointers beforehand are left out of muted_, so reactivation
            // does not turn them into touch targets.
            if (!g->raycastTarget) continue;
            g->raycastTarget = false;
            muted_.emplace_back(g);
        }
        return;
    }
    for (auto& g : muted_)
        if (g) g->raycastTarget = true;
    muted_.clear();
    for (auto& [g, alpha] : faded_)
        if (g) g->SetRendererAlpha(alpha);
    faded_.clear();
    deactivated_ = false;
}

bool TouchControl::Accepts(int pointerId) const {
    if (!kit_ || !controlActive()) return false;
    return !(pointerId == UiEventSystem::kMousePointerId && kit_->pointerCaptured());
}

bool TouchControl::Accepts(const PointerEventData& d) const {
    return Accepts(d.pointerId);
}

const PointerEventData* TouchControl::Pointer(int pointerId) {
    UiEventSystem* ui = UiEventSystem::Current();
    return ui ? ui->GetPointer(pointerId) : nullptr;
}

bool TouchControl::StillDown(const Finger& f) const {
    const PointerEventData* d = Pointer(f.id);
    // Accepts is asked again here, so a press already under way is dropped when the control goes
    // inactive or the mouse becomes captured.
    return d && d->pressed && d->pressPosition == f.pressPosition && Accepts(f.id);
}

float TouchControl::CanvasScale() const {
    RectTransform* rt = rectTransform();
    Canvas* canvas = rt ? rt->GetCanvas() : nullptr;
    if (canvas) canvas = canvas->rootCanvas();
    float s = canvas ? canvas->scaleFactor() : 1.f;
    // A missing canvas or a scale of zero or less gives 1, so callers can divide by the result.
    return s > 0 ? s : 1.f;
}

}  // namespace engine
