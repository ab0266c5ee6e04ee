/*
 * Awake fetches the two sibling components and registers this link with the input record, which
 * can then ask IsRestarting; LateUpdate copies the record across.
 */
#include "match/PlayerInputLink.h"

#include "engine/ai/FirstPersonController.h"
#include "engine/ai/FirstPersonInput.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

REGISTER_COMPONENT(PlayerInputLink);

void PlayerInputLink::Awake() {
    controller_ = gameObject().GetComponent<engine::FirstPersonController>();
    input_ = gameObject().GetComponent<InputControl>();
    if (input_) input_->SetPlayer(this);
}

bool PlayerInputLink::IsRestarting() const {
    return controller_ && controller_->restarting;
}

void PlayerInputLink::LateUpdate() {
    if (!controller_ || !input_) return;
    // With moveOffset 0.5 the scale is 2, so a moveX of 0.5 becomes 1. Zero or a negative offset
    // leaves the values unscaled and avoids dividing by zero.
    const float scale = input_->moveOffset > 0 ? 1.f / input_->moveOffset : 1.f;
    engine::FirstPersonInput in;
    in.moveX = input_->moveX * scale;
    in.moveY = input_->moveY * scale;
    in.lookX = input_->lookX;
    in.lookY = input_->lookY;
    in.jump = input_->jumpPress;
    in.crouch = input_->crouchHold;
    in.sprint = input_->sprintHold;
    controller_->SetInput(in);
}
