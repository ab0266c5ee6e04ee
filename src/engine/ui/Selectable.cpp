/*
 * Pointer and selection events adjust two counters and a flag, and UpdateVisualState turns these
 * into one colour for the target graphic. The state itself is never stored: currentState works it
 * out afresh from the counters, the flag and IsInteractable on each call. LateUpdate repeats that
 * work, since interactability can change without an event reaching this component.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiConfig.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

void Selectable::Configure(ConfigReader& r) {
    r.Field("interactable", interactable);
    uiconfig::Enum(r, "transition", transition, {"None", "ColorTint"});
    r.Reference("targetGraphic", targetGraphic);
    r.Field("normalColor", normalColor);
    r.Field("highlightedColor", highlightedColor);
    r.Field("pressedColor", pressedColor);
    r.Field("selectedColor", selectedColor);
    r.Field("disabledColor", disabledColor);
    uiconfig::Ranged(r, "colorMultiplier", colorMultiplier, 1.f, 5.f);
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

Selectable::State Selectable::currentState() const {
    // The first test that holds wins, so a selected widget with a pointer inside and none down is
    // Highlighted, not Selected.
    if (!IsInteractable()) return State::Disabled;
    if (pointersDown_ > 0) return State::Pressed;
    if (pointersInside_ > 0) return State::Highlighted;
    if (selected_) return State::Selected;
    return State::Normal;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UpdateVisualState();
}

void Selectable::OnDisable() {
    // A disabled component gets no release, exit or deselect events, so counts left standing would
    // show it pressed or highlighted once enabled again.
    pointersDown_ = pointersInside_ = 0;
    selected_ = false;
    if (Graphic* g = targetGraphic.Get()) g->SetTint(Color{});
}

void Selectable::LateUpdate() {
    UpdateVisualState();
}

void Selectable::UpdateVisualState() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition == Transition::None) {
        g->SetTint(Color{});
        return;
    }
    Color c;
    switch (currentState()) {
        case State::Normal:
            c = normalColor;
            break;
        case State::Highlighted:
            c = highlightedColor;
            break;
        case State::Pressed:
            c = pressedColor;
            break;
        case State::Selected:
            c = selectedColor;
            break;
        case State::Disabled:
            c = disabledColor;
            break;
    }
    // Alpha is scaled too and nothing is clamped here: the default disabled colour with a
    // multiplier of 2 gives 1.56 for red and 1.0 for alpha.
    g->SetTint({c.r * colorMultiplier, c.g * colorMultiplier, c.b * colorMultiplier, c.a * colorMultiplier});
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    ++pointersDown_;
    if (data.eventSystem) data.eventSystem->SetSelectedGameObject(&gameObject());
    UpdateVisualState();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // A press refused by OnPointerDown was not counted, yet its release can still arrive; the
    // guard keeps the count from going negative.
    if (pointersDown_ > 0) --pointersDown_;
    UpdateVisualState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    ++pointersInside_;
    UpdateVisualState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    if (pointersInside_ > 0) --pointersInside_;
    UpdateVisualState();
}

void Selectable::OnSelect(UiEventSystem&) {
    selected_ = true;
    UpdateVisualState();
}

void Selectable::OnDeselect(UiEventSystem&) {
    selected_ = false;
    UpdateVisualState();
}

}  // namespace engine
