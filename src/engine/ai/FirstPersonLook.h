#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;

// The player's view, on the camera object (a child of the body). Yaw turns the body; pitch
// turns this object. The view each frame is the player's own yaw and pitch plus what recoil
// added, with any kick the game gave this object's rotation fading out.
//
// Recoil: weapons add degrees to recoilY (view up) and recoilX (view right). The view takes
// them quickly (recoilApplyRate, fraction per second) and, once no recoil was added for
// recoilRecoveryDelay seconds, drifts back by recoilRecovery of what it climbed
// (recoilRecoveryRate, fraction per second): 1 brings the aim back where it was, 0 keeps the
// climb. Look input meanwhile moves the player's own aim, so pulling down against the climb
// works as in any shooter.
//
// Kick: the game may turn this object's local rotation directly (pain, weapon kick). Whatever
// it turned since the last frame is kept as a kick on top of the view and fades at
// kickRecoveryRate (fraction per second).
//
// Zoom: SetZoom moves the Camera's field of view (on this object, optional) toward the zoomed
// one at zoomSpeed (fraction per second); look input is scaled by the field of view so aim
// feels the same zoomed in.
//
// Applied in LateUpdate, after the body moved; look input given while the time scale is 0 is
// dropped. SetRo applies at once.
class FirstPersonLook : public Component {
public:
    // Degrees per unit of look input.
    float sensitivity = 2.5f;
    bool invertY = false;
    // Pitch limits, degrees; negative looks up.
    float minimumPitch = -85.f;
    float maximumPitch = 85.f;

    // Pending recoil in degrees, added to by the weapons.
    float recoilX = 0;
    float recoilY = 0;
    float recoilApplyRate = 15.f;
    float recoilRecoveryDelay = 0.12f;
    float recoilRecoveryRate = 5.f;
    float recoilRecovery = 1.f;
    float kickRecoveryRate = 6.f;

    float zoomSpeed = 10.f;
    bool scaleSensitivityWithZoom = true;

    // The object yaw turns (an ancestor of this one); the parent when not set.
    Transform* body = nullptr;

    void Configure(ConfigReader& reader) override;
    void Awake() override;
    void LateUpdate() override;

    void AddInput(float lookX, float lookY);
    // Makes `worldRotation` the view at once (roll is dropped and pitch clamped): the player's
    // own look continues from there, pending recoil and kick are dropped.
    void SetRo(const Quaternion& worldRotation);
    void SetRotationFrozen(bool frozen);
    bool rotationFrozen() const { return frozen_; }
    // Zooms the camera to `fieldOfView` degrees, or back to its normal field of view.
    void SetZoom(bool zoomed, float fieldOfView);
    bool zoomed() const { return zoomed_; }
    float normalFieldOfView() const { return normalFov_; }

    // The player's own aim, degrees (pitch positive looks down).
    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // What recoil currently adds to the aim, degrees.
    Vector2 recoilOffset() const { return {recoilYaw_, recoilPitch_}; }
    // The view direction as shown (aim, recoil and kick).
    Vector3 Forward() const;

private:
    void Apply();
    Transform& Body() const;

    Camera* camera_ = nullptr;
    float yaw_ = 0;
    float pitch_ = 0;
    float recoilYaw_ = 0;
    float recoilPitch_ = 0;
    double lastRecoilTime_ = -1e9;
    Quaternion kick_{1, 0, 0, 0};
    // The rotation (without kick) this object was last given.
    Quaternion lastPitch_{1, 0, 0, 0};
    // Pending recoil left after the last frame, to notice what weapons added since.
    float leftX_ = 0;
    float leftY_ = 0;
    float pendingX_ = 0;
    float pendingY_ = 0;
    bool frozen_ = false;
    bool zoomed_ = false;
    float zoomFov_ = 60;
    float normalFov_ = 60;
};

}  // namespace engine
