/*
 * Turns buffered player input into the motion of a capsule. SetInput stores axes and latches
 * presses; Update uses them once, settling crouch, then sprint, then horizontal and vertical
 * velocity, and makes a single Move call. What the move achieved feeds back into velocity_,
 * grounded_ and peakY_, the height falls are measured from. The eye then eases toward its place
 * below the capsule's top. Awake has to find the body first; without one the component disables
 * itself.
 */
#include "engine/ai/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/ai/FirstPersonLook.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

REGISTER_COMPONENT(FirstPersonController);

namespace {
// Horizontal speed below which the body counts as standing still.
constexpr float kMovingSpeed = 0.1f;
}  // namespace

void FirstPersonController::Configure(ConfigReader& reader) {
    reader.Field("walkSpeed", walkSpeed);
    reader.Field("sprintSpeed", sprintSpeed);
    reader.Field("crouchSpeed", crouchSpeed);
    reader.Field("backwardFactor", backwardFactor);
    reader.Field("strafeFactor", strafeFactor);
    reader.Field("groundAcceleration", groundAcceleration);
    reader.Field("airAcceleration", airAcceleration);
    reader.Field("jumpHeight", jumpHeight);
    reader.Field("standingHeight", standingHeight);
    reader.Field("crouchingHeight", crouchingHeight);
    reader.Field("eyeBelowTop", eyeBelowTop);
    reader.Field("eyeSpeed", eyeSpeed);
    reader.Field("crouchToggle", crouchToggle);
    reader.Field("sprintForwardThreshold", sprintForwardThreshold);
    reader.Field("maxFallSpeed", maxFallSpeed);
    reader.Field("hideWeapon", hideWeapon);
    // Written as a negated comparison so that NaN fails as well.
    if (!(standingHeight > 0)) reader.Fail("standingHeight", "must be positive");
    if (!(crouchingHeight > 0 && crouchingHeight <= standingHeight))
        reader.Fail("crouchingHeight", "must be positive and at most standingHeight");
    if (walkSpeed < 0 || sprintSpeed < 0 || crouchSpeed < 0)
        reader.Fail("walkSpeed", "speeds must not be negative");
    if (jumpHeight < 0) reader.Fail("jumpHeight", "must not be negative");
    if (!(groundAcceleration > 0)) reader.Fail("groundAcceleration", "must be positive");
    if (airAcceleration < 0) reader.Fail("airAcceleration", "must not be negative");
}

void FirstPersonController::Awake() {
    body_ = gameObject().GetComponent<CharacterController>();
    if (!body_) {
        Log::Error("FirstPersonController on '{}' needs a CharacterController on the same object",
                   gameObject().name);
        SetEnabled(false);
        return;
    }
    // The capsule starts at standing height, matching crouched_ being false, and the eye starts at
    // its target: 1.8 - 0.15 = 1.65 m with the defaults.
    SetCapsuleHeight(standingHeight);
    for (Transform* child : transform().Children())
        if (auto* l = child->gameObject().GetComponentInChildren<FirstPersonLook>(true)) {
            look_ = l;
            break;
        }
    eye_ = standingHeight - eyeBelowTop;
    if (look_) {
        Vector3 p = look_->transform().GetLocalPosition();
        look_->transform().SetLocalPosition({p.x, eye_, p.z});
    }
    peakY_ = transform().GetPosition().y;
}

void FirstPersonController::SetInput(const FirstPersonInput& input) {
    // Presses are only ever set here, so a later call without the press cannot erase one Update
    // has not seen. Crouch counts on its rising edge, so holding it toggles once.
    if (input.jump) jumpPending_ = true;
    if (input.crouch && !crouchHeldLast_) crouchPressPending_ = true;
    crouchHeldLast_ = input.crouch;
    input_.moveX = input.moveX;
    input_.moveY = input.moveY;
    input_.crouch = input.crouch;
    input_.sprint = input.sprint;
    if (look_) look_->AddInput(input.lookX, input.lookY);
}

void FirstPersonController::Teleport(const Vector3& feet) {
    transform().SetPosition(feet);
    // Has to follow SetPosition: StopMotion takes the fall's starting height from the current
    // position, and the old one would count the teleport itself as a fall.
    StopMotion();
    // Counting as airborne makes the next ground contact a landing, so onLanded is called even
    // when the feet were placed right on the floor.
    grounded_ = false;
    jumping_ = false;
    restarting = true;
    teleportRestart_ = true;
}

// Without a look component only the yaw is used, which keeps the body upright.
void FirstPersonController::Teleport(const Vector3& feet, const Quaternion& lookRotation) {
    Teleport(feet);
    if (look_)
        look_->SetRo(lookRotation);
    else
        transform().SetRotation(math::Euler(0, math::ToEuler(lookRotation).y, 0));
}

void FirstPersonController::FreezeMovement(bool frozen) {
    moveFrozen_ = frozen;
    if (frozen) {
        StopMotion();
        CancelSprint();
        jumpPending_ = false;
    }
}

void FirstPersonController::FreezeRotation(bool frozen) {
    if (look_) look_->SetRotationFrozen(frozen);
}

bool FirstPersonController::rotationFrozen() const {
    return look_ && look_->rotationFrozen();
}

void FirstPersonController::StopMotion() {
    velocity_ = Vector3(0);
    peakY_ = transform().GetPosition().y;
}

void FirstPersonController::SetCrouch(bool crouch) {
    // In hold mode the next unfrozen Update overwrites this with the state of the control.
    wantCrouch_ = crouch;
}

void FirstPersonController::CancelSprint() {
    // Set even when no sprint is running, so a control already held cannot start one until it is
    // let go. The state changes before the callback, which therefore sees the sprint as over.
    sprintCancelled_ = true;
    if (!sprinting_) return;
    sprinting_ = false;
    if (onSprintEnded) onSprintEnded();
}

bool FirstPersonController::isMoving() const {
    return velocity_.x * velocity_.x + velocity_.z * velocity_.z > kMovingSpeed * kMovingSpeed;
}

float FirstPersonController::fallDistance() const {
    return grounded_ ? 0.f : std::max(0.f, peakY_ - transform().GetPosition().y);
}

float FirstPersonController::currentHeight() const {
    return body_ ? body_->height() : standingHeight;
}

// Sweeps a sphere from the centre of the capsule's upper cap through the height to be gained plus
// the skin. Growing from 1.1 to 1.8 m with a radius of 0.3, it starts 0.8 m above the feet and
// rises 0.7 m plus the skin. Without a physics world there counts as being room.
bool FirstPersonController::HasHeadroom(float height) const {
    float now = body_->height();
    if (height <= now) return true;
    PhysicsWorld* world = body_->physicsWorld();
    if (!world) return true;
    float r = body_->radius();
    Vector3 top = transform().GetPosition() + Vector3(0, now - r, 0);
    RaycastHit hit;
    // Slightly thinner than the capsule so walls we lean on do not count as a ceiling.
    return !Physics::SphereCast(top, r * 0.9f, math::kUp, hit, height - now + body_->skinWidth,
                                world->LayerCollisionMask(gameObject().layer()),
                                QueryTriggerInteraction::Ignore);
}

void FirstPersonController::SetCapsuleHeight(float height) {
    body_->SetHeight(height);
    body_->SetCenter({0, height / 2, 0});
}

// The wish (wantCrouch_) and the state (crouched_) are separate, so a blocked stand-up is tried
// again each unfrozen Update until there is headroom.
void FirstPersonController::UpdateCrouch(bool pressed) {
    if (crouchToggle) {
        if (pressed) wantCrouch_ = !wantCrouch_;
    } else {
        wantCrouch_ = input_.crouch;
    }
    if (wantCrouch_ && !crouched_) {
        SetCapsuleHeight(crouchingHeight);
        crouched_ = true;
    } else if (!wantCrouch_ && crouched_ && HasHeadroom(standingHeight)) {
        SetCapsuleHeight(standingHeight);
        crouched_ = false;
    }
}

// Runs after UpdateCrouch so it sees this frame's stance, while grounded_ still comes from the
// previous move. A full diagonal has a forward part of about 0.71, enough for the default
// threshold of 0.5.
void FirstPersonController::UpdateSprint(const Vector2& move) {
    if (!input_.sprint) sprintCancelled_ = false;
    bool can = input_.sprint && !sprintCancelled_ && move.y > sprintForwardThreshold && grounded_ &&
               !crouched_ && !wantCrouch_;
    if (sprinting_ && !can) {
        sprinting_ = false;
        if (onSprintEnded) onSprintEnded();
    } else if (!sprinting_ && can) {
        sprinting_ = true;
    }
}

void FirstPersonController::Update() {
    float dt = Time::deltaTime();
    if (!body_ || dt <= 0) return;
    bool jump = jumpPending_;
    bool crouchPress = crouchPressPending_;
    // Cleared before the frozen check, so presses made while movement is frozen are dropped
    // instead of firing on release.
    jumpPending_ = false;
    crouchPressPending_ = false;

    if (!moveFrozen_) {
        // Jumping from a crouch stands up first.
        if (jump && crouched_) {
            wantCrouch_ = false;
            // The press is spent on the request to stand; leaving the ground takes another one.
            jump = false;
        }
        UpdateCrouch(crouchPress);
        Vector2 move(input_.moveX, input_.moveY);
        float len = glm::length(move);
        if (len > 1) move /= len;
        UpdateSprint(move);

        float speed = crouched_ ? crouchSpeed : sprinting_ ? sprintSpeed : walkSpeed;
        Vector3 fwd = transform().Forward();
        fwd.y = 0;
        float fl = glm::length(fwd);
        fwd = fl > 1e-4f ? fwd / fl : math::kForward;
        // The forward vector turned a quarter to the right: (0, 0, 1) gives (1, 0, 0).
        Vector3 right(fwd.z, 0, -fwd.x);
        float ahead = move.y * (move.y < 0 ? backwardFactor : 1.f);
        Vector3 wanted = (right * (move.x * strafeFactor) + fwd * ahead) * speed;

        Vector3 horizontal(velocity_.x, 0, velocity_.z);
        // With the defaults, walking speed from rest takes 4 / 40 = 0.1 s on the ground but 4 / 6,
        // about 0.67 s, in the air, so a jump mostly keeps its direction.
        horizontal =
            math::MoveTowards(horizontal, wanted, (grounded_ ? groundAcceleration : airAcceleration) * dt);

        float g = -Physics::gravity().y;
        float vy = velocity_.y;
        float dy;
        if (grounded_ && !jump) {
            // Pressed onto the ground by up to a step, so walking down stairs and slopes keeps
            // the feet on them.
            vy = 0;
            // A distance, not a speed, so it is not scaled by dt. vy stays 0 beside it, so walking
            // off an edge starts the fall from rest.
            dy = -std::max(body_->stepOffset, 0.05f);
        } else {
            if (grounded_ && jump) {
                // Speed that just reaches jumpHeight: with g = 9.81 and 1 m it is about 4.43 m/s.
                // The max keeps the root real if gravity points up.
                vy = std::sqrt(2 * std::max(g, 0.f) * jumpHeight);
                jumping_ = true;
                peakY_ = transform().GetPosition().y;
            }
            // The average of the velocities before and after keeps jump heights exact at any
            // frame rate.
            float next = std::max(vy - g * dt, -maxFallSpeed);
            dy = (vy + next) * 0.5f * dt;
            vy = next;
        }

        float yBefore = transform().GetPosition().y;
        CollisionFlags flags = body_->Move(horizontal * dt + Vector3(0, dy, 0));
        // Hitting a ceiling ends the rise at once; otherwise the body would hang there until
        // gravity used up the speed.
        if ((flags & kCollidedAbove) && vy > 0) vy = 0;
        // Walls take away what they blocked, so pushing into one builds no speed.
        Vector3 actual = body_->velocity();
        Vector3 actualH(actual.x, 0, actual.z);
        // Only ever lowers the speed, so being moved faster than asked adds none.
        if (glm::length(actualH) < glm::length(horizontal)) horizontal = actualH;

        bool wasGrounded = grounded_;
        grounded_ = body_->isGrounded();
        float y = transform().GetPosition().y;
        if (grounded_) {
            if (!wasGrounded) {
                float fallen = std::max(0.f, peakY_ - y);
                jumping_ = false;
                // Called before peakY_ and restarting are reset, so on the landing after a
                // Teleport the listener still sees restarting set.
                if (onLanded) onLanded(fallen);
            }
            vy = 0;
            peakY_ = y;
            if (teleportRestart_) {
                restarting = false;
                teleportRestart_ = false;
            }
        } else {
            // Leaving the ground without a jump starts the fall at the height before this move, so
            // the downward press counts as part of it. A jump has already set its own start.
            if (wasGrounded && !jumping_) peakY_ = yBefore;
            peakY_ = std::max(peakY_, y);
        }
        velocity_ = Vector3(horizontal.x, vy, horizontal.z);
    }

    float eyeTarget = currentHeight() - eyeBelowTop;
    // Runs while movement is frozen too. With the defaults, crouching lowers the eye by 0.7 m in
    // about 0.18 s.
    eye_ = math::MoveTowards(eye_, eyeTarget, eyeSpeed * dt);
    if (look_) {
        Vector3 p = look_->transform().GetLocalPosition();
        look_->transform().SetLocalPosition({p.x, eye_, p.z});
    }
}

}  // namespace engine
