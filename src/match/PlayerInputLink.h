#pragma once

#include "controls_hud/InputControl.h"
#include "engine/core/Component.h"

namespace engine {
class FirstPersonController;
}

// Hands the player's input record (InputControl, on the same object) to the body's movement
// controller every frame: walk and strafe from moveX / moveY (scaled back by moveOffset, so a
// full stick or a key is full speed), look from lookX / lookY, jump on its press, crouch and
// sprint while held. It is also the record's view of the player: the input holds no fire while
// the body is being placed (FirstPersonController::restarting).
//
// Runs in LateUpdate, after the record's own step of the frame, so the controller moves by it
// at its next Update. Without a controller on the object it does nothing.
class PlayerInputLink : public engine::Component, public InputControlPlayer {
public:
    void Awake() override;
    void LateUpdate() override;
    bool IsRestarting() const override;

private:
    engine::FirstPersonController* controller_ = nullptr;
    InputControl* input_ = nullptr;
};
