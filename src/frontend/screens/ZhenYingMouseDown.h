#pragma once

#include "engine/core/Component.h"
#include "engine/ui/UiEventHandlers.h"

// A tap on a menu stage model (the camera needs a PhysicsRaycaster and the model a collider):
// the click sound (Sound_Button at volume 1) and then the main menu's characters button, which
// opens the character screen unless the cross-promotion panel is showing. Nothing happens while
// there is no main menu.
class ZhenYingMouseDown : public engine::Component, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData& data) override;
};
