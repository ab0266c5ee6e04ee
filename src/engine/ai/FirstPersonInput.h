#pragma once

namespace engine {

// What the player asks of the body this frame. The game fills it from its own input step; the
// engine knows nothing of touch pads or keys.
struct FirstPersonInput {
    // Strafe (right positive) and forward (positive) axes. A length above 1 counts as 1.
    float moveX = 0;
    float moveY = 0;
    // Look deltas this frame: yaw right positive, pitch up positive, in look units (degrees
    // once multiplied by the look controller's sensitivity).
    float lookX = 0;
    float lookY = 0;
    // Jump went down this frame.
    bool jump = false;
    // The crouch control is held (a press toggles crouching unless the controller is in hold
    // mode).
    bool crouch = false;
    // The sprint control is held.
    bool sprint = false;
};

}  // namespace engine
