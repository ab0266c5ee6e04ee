#pragma once

#include <functional>

#include "engine/ai/FirstPersonInput.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CharacterController;
class FirstPersonLook;

// The player's body: walks, sprints, crouches and jumps a CharacterController (on the same
// object, required) under gravity. The object's origin is the feet; the capsule is kept
// standing on it (centre at half its height). Small steps are climbed by the controller's
// stepOffset. A FirstPersonLook on a child (the camera) is optional: when present it receives
// the look input and this component keeps it at eye height.
//
// Input arrives by SetInput, as often as the game likes: move axes and held controls are
// replaced, look deltas add up and presses are kept until the next Update uses them, so input
// set before or after this component's Update is never lost.
//
// Guarantees:
//   - Crouching lowers the capsule at once; standing up waits until there is headroom for the
//     whole standing capsule, so a crouched player never pops up into a ceiling.
//   - Sprinting needs the forward axis above sprintForwardThreshold, ground under the feet and
//     standing height; it ends by itself when any of these stops (onSprintEnded is told).
//   - Frozen movement ignores move, jump, crouch and sprint input and holds the body where it
//     is, gravity included (a player frozen in the air stays there); frozen rotation ignores
//     look input and recoil (SetRo still turns the view).
//   - While the time scale is 0 nothing moves and pending input waits.
class FirstPersonController : public Component {
public:
    // Metres per second.
    float walkSpeed = 4.f;
    float sprintSpeed = 6.5f;
    float crouchSpeed = 2.f;
    // Walking backward and sideways is slower than forward by these factors.
    float backwardFactor = 0.75f;
    float strafeFactor = 0.9f;
    // How fast the horizontal velocity reaches the wanted one, m/s per second.
    float groundAcceleration = 40.f;
    float airAcceleration = 6.f;
    // Metres the feet rise at the top of a jump.
    float jumpHeight = 1.f;
    float standingHeight = 1.8f;
    float crouchingHeight = 1.1f;
    // The eye (camera) sits this far below the top of the capsule and follows height changes
    // at eyeSpeed metres per second.
    float eyeBelowTop = 0.15f;
    float eyeSpeed = 4.f;
    // A crouch press toggles crouching; false: crouched only while the control is held.
    bool crouchToggle = true;
    float sprintForwardThreshold = 0.5f;
    float maxFallSpeed = 40.f;

    // Set by the weapons when the weapon in hand is put away (read by the weapon rack).
    bool hideWeapon = false;
    // The body is being placed (respawn, level restart): input is ignored by the game while it
    // is set. Teleport sets it until the body next stands on the ground.
    bool restarting = false;

    // Told when a sprint ends (weapons start a pending reload then).
    std::function<void()> onSprintEnded;
    // Told on landing with the height fallen, metres.
    std::function<void(float)> onLanded;

    void Configure(ConfigReader& reader) override;
    void Awake() override;
    void Update() override;

    void SetInput(const FirstPersonInput& input);
    // Places the feet at `feet` at once (velocity dropped); the second form also turns the
    // view (FirstPersonLook::SetRo).
    void Teleport(const Vector3& feet);
    void Teleport(const Vector3& feet, const Quaternion& lookRotation);

    void FreezeMovement(bool frozen);
    void FreezeRotation(bool frozen);
    bool movementFrozen() const { return moveFrozen_; }
    bool rotationFrozen() const;
    // Drops the body's velocity (the fall starts again from rest).
    void StopMotion();

    // Asks for crouching or standing; standing happens once there is room.
    void SetCrouch(bool crouch);
    void CancelSprint();

    bool isGrounded() const { return grounded_; }
    bool isCrouched() const { return crouched_; }
    bool wantsCrouch() const { return wantCrouch_; }
    bool sprintActive() const { return sprinting_; }
    // Moving on the ground or in the air faster than 0.1 m/s horizontally.
    bool isMoving() const;
    // In the air after a jump, until landing.
    bool isJumping() const { return jumping_; }
    // How far the body has dropped since the top of the current fall (0 on the ground).
    float fallDistance() const;
    Vector3 velocity() const { return velocity_; }
    float currentHeight() const;
    float eyeHeight() const { return eye_; }

    CharacterController* characterController() const { return body_; }
    FirstPersonLook* look() const { return look_; }

private:
    bool HasHeadroom(float height) const;
    void SetCapsuleHeight(float height);
    void UpdateCrouch(bool pressed);
    void UpdateSprint(const Vector2& move);

    CharacterController* body_ = nullptr;
    FirstPersonLook* look_ = nullptr;
    FirstPersonInput input_;
    bool jumpPending_ = false;
    bool crouchHeldLast_ = false;
    bool crouchPressPending_ = false;
    bool moveFrozen_ = false;
    bool grounded_ = false;
    bool crouched_ = false;
    bool wantCrouch_ = false;
    bool sprinting_ = false;
    // A cancelled sprint waits for the sprint control to be let go.
    bool sprintCancelled_ = false;
    bool jumping_ = false;
    // restarting was set by Teleport (and is cleared on landing).
    bool teleportRestart_ = false;
    Vector3 velocity_{0, 0, 0};
    float peakY_ = 0;
    float eye_ = 0;
};

}  // namespace engine
