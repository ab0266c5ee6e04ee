/*
 * A click is dropped silently if the button is inactive, disabled or not interactable at that
 * moment.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

REGISTER_COMPONENT(Button);

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine
