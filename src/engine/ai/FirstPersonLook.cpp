/*
 * Builds the first-person view from look input, recoil and turns made by other code. AddInput only
 * gathers deltas; LateUpdate picks up outside turns, applies input, spends recoil, fades what
 * should return, eases the zoom and ends in Apply, which writes the transforms. Aim, recoil offset
 * and kick are stored apart, so the last two can fade without moving the player's aim. lastPitch_
 * links the frames: it holds the rotation Apply wrote, without the kick.
 */
#include "engine/ai/FirstPersonLook.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

REGISTER_COMPONENT(FirstPersonLook);

namespace {
// Fraction of the way a rate-per-second process covers in `dt`, the same at any frame rate.
float Approach(float ratePerSecond, float dt) {
    // Stays below 1 for finite input, so the target is never overshot. Rate 10 over 0.1 s covers
    // about 63%, as do two steps of 0.05 s together.
    return 1.f - std::exp(-ratePerSecond * dt);
}

float WrapDegrees(float a) {
    // Keeps yaw from growing without bound: 190 becomes -170.
    return math::Repeat(a + 180.f, 360.f) - 180.f;
}
}  // namespace

void FirstPersonLook::Configure(ConfigReader& reader) {
    reader.Field("sensitivity", sensitivity);
    reader.Field("invertY", invertY);
    reader.Field("minimumPitch", minimumPitch);
    reader.Field("maximumPitch", maximumPitch);
    reader.Field("recoilApplyRate", recoilApplyRate);
    reader.Field("recoilRecoveryDelay", recoilRecoveryDelay);
    reader.Field("recoilRecoveryRate", recoilRecoveryRate);
    reader.Field("recoilRecovery", recoilRecovery);
    reader.Field("kickRecoveryRate", kickRecoveryRate);
    reader.Field("zoomSpeed", zoomSpeed);
    reader.Field("scaleSensitivityWithZoom", scaleSensitivityWithZoom);
    reader.Reference("body", body);
    if (!(minimumPitch <= maximumPitch && minimumPitch >= -90 && maximumPitch <= 90))
        reader.Fail("minimumPitch", "pitch limits must be ordered and within -90..90");
    if (recoilRecovery < 0 || recoilRecovery > 1) reader.Fail("recoilRecovery", "must be 0..1");
    if (!(recoilApplyRate > 0)) reader.Fail("recoilApplyRate", "must be positive");
    if (recoilRecoveryRate < 0 || kickRecoveryRate < 0 || zoomSpeed < 0)
        reader.Fail("recoilRecoveryRate", "rates must not be negative");
}

void FirstPersonLook::Awake() {
    camera_ = gameObject().GetComponent<Camera>();
    normalFov_ = camera_ ? camera_->fieldOfView : 60.f;
    zoomFov_ = normalFov_;
    Vector3 f = transform().Forward();
    yaw_ = std::atan2(f.x, f.z) * math::kRad2Deg;
    // Positive pitch looks down, hence -f.y. The inner clamp stops rounding just past 1 from
    // making asin return NaN.
    pitch_ =
        math::Clamp(std::asin(math::Clamp(-f.y, -1.f, 1.f)) * math::kRad2Deg, minimumPitch, maximumPitch);
    Apply();
}

Transform& FirstPersonLook::Body() const {
    if (body) return *body;
    if (Transform* p = transform().GetParent()) return *p;
    return transform();
}

void FirstPersonLook::AddInput(float lookX, float lookY) {
    pendingX_ += lookX;
    pendingY_ += lookY;
}

// Takes yaw and clamped pitch and drops roll. Recoil, kick and waiting input are cleared so
// nothing moves the view off the new direction afterwards.
void FirstPersonLook::SetRo(const Quaternion& worldRotation) {
    Vector3 f = worldRotation * math::kForward;
    yaw_ = std::atan2(f.x, f.z) * math::kRad2Deg;
    pitch_ =
        math::Clamp(std::asin(math::Clamp(-f.y, -1.f, 1.f)) * math::kRad2Deg, minimumPitch, maximumPitch);
    recoilX = recoilY = 0;
    leftX_ = leftY_ = 0;
    recoilYaw_ = recoilPitch_ = 0;
    kick_ = Quaternion(1, 0, 0, 0);
    pendingX_ = pendingY_ = 0;
    Apply();
}

void FirstPersonLook::SetRotationFrozen(bool frozen) {
    frozen_ = frozen;
    // Emptied on both changes, so input gathered under one state does not turn the view under the
    // other.
    pendingX_ = pendingY_ = 0;
}

void FirstPersonLook::SetZoom(bool zoomed, float fieldOfView) {
    zoomed_ = zoomed;
    zoomFov_ = fieldOfView > 0 ? fieldOfView : normalFov_;
}

Vector3 FirstPersonLook::Forward() const {
    return transform().Forward();
}

void FirstPersonLook::LateUpdate() {
    float dt = Time::deltaTime();
    if (dt <= 0) {
        // Looking around the pause menu must not turn the player.
        pendingX_ = pendingY_ = 0;
        return;
    }
    // What the game turned this object since our last frame is a kick on top of the view.
    kick_ = glm::normalize(glm::inverse(lastPitch_) * transform().GetLocalRotation());

    float fov = camera_ ? camera_->fieldOfView : normalFov_;
    // Zooming from 60 to 30 degrees halves the sensitivity.
    float scale = scaleSensitivityWithZoom && normalFov_ > 0 ? fov / normalFov_ : 1.f;
    if (frozen_) {
        pendingX_ = pendingY_ = 0;
        // Drops recoil not yet applied; the offset already in recoilYaw_ and recoilPitch_ still
        // recovers.
        recoilX = recoilY = 0;
    } else {
        yaw_ = WrapDegrees(yaw_ + pendingX_ * sensitivity * scale);
        pitch_ -= pendingY_ * sensitivity * scale * (invertY ? -1.f : 1.f);
        pitch_ = math::Clamp(pitch_, minimumPitch, maximumPitch);
        pendingX_ = pendingY_ = 0;
    }

    double now = Time::timeAsDouble();
    // leftX_ and leftY_ hold what the last frame left unspent, so a difference means recoil was
    // changed from outside, and the recovery delay starts again.
    if (std::abs(recoilX - leftX_) > 1e-6f || std::abs(recoilY - leftY_) > 1e-6f) lastRecoilTime_ = now;
    float take = Approach(recoilApplyRate, dt);
    float ax = recoilX * take;
    float ay = recoilY * take;
    recoilX -= ax;
    recoilY -= ay;
    // Snapping to zero ends the otherwise endless exponential tail.
    if (std::abs(recoilX) < 1e-4f) recoilX = 0;
    if (std::abs(recoilY) < 1e-4f) recoilY = 0;
    leftX_ = recoilX;
    leftY_ = recoilY;
    // The part that does not come back becomes the player's own aim.
    recoilYaw_ += ax * recoilRecovery;
    recoilPitch_ -= ay * recoilRecovery;
    yaw_ = WrapDegrees(yaw_ + ax * (1 - recoilRecovery));
    pitch_ = math::Clamp(pitch_ - ay * (1 - recoilRecovery), minimumPitch, maximumPitch);
    if (now - lastRecoilTime_ >= recoilRecoveryDelay) {
        float back = Approach(recoilRecoveryRate, dt);
        recoilYaw_ -= recoilYaw_ * back;
        recoilPitch_ -= recoilPitch_ * back;
    }

    kick_ = glm::normalize(math::Slerp(kick_, Quaternion(1, 0, 0, 0), Approach(kickRecoveryRate, dt)));
    if (camera_) {
        float target = zoomed_ ? zoomFov_ : normalFov_;
        camera_->fieldOfView += (target - camera_->fieldOfView) * Approach(zoomSpeed, dt);
        if (std::abs(target - camera_->fieldOfView) < 0.01f) camera_->fieldOfView = target;
    }
    Apply();
}

void FirstPersonLook::Apply() {
    // Aim and recoil can each be in range while their sum is not, so the sum is clamped again for
    // display only.
    float viewPitch = math::Clamp(pitch_ + recoilPitch_, minimumPitch, maximumPitch);
    float viewYaw = yaw_ + recoilYaw_;
    Transform& b = Body();
    if (&b == &transform()) {
        // No body to turn: this object takes both.
        lastPitch_ = math::Euler(viewPitch, viewYaw, 0);
    } else {
        // The body takes only yaw and stays upright; pitch goes to this object's local rotation.
        b.SetRotation(math::Euler(0, viewYaw, 0));
        lastPitch_ = math::Euler(viewPitch, 0, 0);
    }
    transform().SetLocalRotation(lastPitch_ * kick_);
}

}  // namespace engine
