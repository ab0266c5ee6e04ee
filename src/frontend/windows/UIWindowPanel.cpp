/*
 * Caches the Image found on the holder's own object when the component awakes.
 */
#include "frontend/windows/UIWindowPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

REGISTER_COMPONENT(UIWindowPanel);

void UIWindowPanel::Awake() {
    bgImage = gameObject().GetComponent<engine::Image>();
}
