/*
 * Turns the touch kit's state into one frame's input signals and sizes the crosshair from them.
 * Update checks the player first, then ReadControls writes the signals and CrosshairStep reads
 * fireHold and moveInput, so that order must stay. The player and the rack are each held as a raw
 * interface pointer beside a component reference, and the pointer is used only while the reference
 * is still set. Sensitivity arrives separately, through an event heard while the component is
 * enabled.
 */
#include "controls_hud/InputControl.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/TouchKit.h"
#include "engine/ui/RectTransform.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"

using engine::TouchKit;
using engine::Vector2;

REGISTER_COMPONENT(InputControl);

namespace {

EventManager& Bus() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

// -1, 0 or 1 from a pair of opposite buttons; both held cancel out.
float ButtonAxis(bool negative, bool positive) {
    if (negative && !positive) return -1;
    if (positive && !negative) return 1;
    return 0;
}

}  // namespace

void InputControl::Configure(engine::ConfigReader& r) {
    r.Field("deadzone", deadzone);
    r.Field("lookOffset", lookOffset);
    r.Field("moveOffset", moveOffset);
    r.Field("MouseLookSensitivity", MouseLookSensitivity);
    r.Reference("RootContent", RootContent);
    r.Field("InitSizeDelta", InitSizeDelta);
    r.Field("OnAimScaleAmount", OnAimScaleAmount);
    r.Field("ScaleLerp", ScaleLerp);
    // ApplyDeadzone divides by 1 - deadzone, so a value of 1 would divide by zero.
    if (deadzone < 0 || deadzone >= 1) r.Fail("deadzone", "must lie in 0..1 (1 excluded)");
}

void InputControl::ClearPlayer() {
    playerObject_.Reset();
    FPSPlayerComponent = nullptr;
}

InputControlPlayer* InputControl::player() const {
    // The reference tells whether the component still exists; the raw pointer alone would dangle
    // after its destruction.
    return playerObject_ ? FPSPlayerComponent : nullptr;
}

void InputControl::OnSensitivityValueChanged(float value) {
    MouseLookSensitivity = value;
}

void InputControl::OnEnable() {
    Bus().AddEventListener(EventStringEnum::OnSensitivityValueChanged, this,
                           &InputControl::OnSensitivityValueChanged);
}

void InputControl::OnDisable() {
    Bus().RemoveEventListener(EventStringEnum::OnSensitivityValueChanged, this,
                              &InputControl::OnSensitivityValueChanged);
}

Vector2 InputControl::ApplyDeadzone(const Vector2& v, float deadzone) {
    float len = glm::length(v);
    if (len < deadzone || len <= 0) return {0, 0};
    // Keeps the direction and rescales the length, so output starts from 0 at the rim instead of
    // jumping. With a dead zone of 0.2, a push of length 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The
    // length test above also covers a dead zone of 0, where a centred stick would divide by zero.
    return v / len * ((len - deadzone) / (1 - deadzone));
}

void InputControl::Update() {
    InputControlPlayer* p = player();
    if (!p) {
        fireHold = false;
        return;
    }
    if (p->IsRestarting()) {
        // The crosshair step still runs here, so fire must be cleared first or a held button would
        // keep it in the firing state.
        fireHold = false;
        CrosshairStep();
        return;
    }
    ReadControls(TouchKit::Current());
    CrosshairStep();
}

void InputControl::ReadControls(TouchKit* kit) {
    auto held = [kit](const char* name) { return kit && kit->GetButton(name); };
    auto down = [kit](const char* name) { return kit && kit->GetButtonDown(name); };
    auto up = [kit](const char* name) { return kit && kit->GetButtonUp(name); };
    // Looked up once and kept; the values are still read only while a kit exists, so a missing kit
    // gives zero rather than the last push.
    if (kit && !moveJoystic) moveJoystic = &kit->GetAxisControl("moveJoystick");
    if (kit && !rotatePad) rotatePad = &kit->GetAxisControl("rotatePad");

    moveXButton = ButtonAxis(held("Left"), held("Right"));
    moveYButton = ButtonAxis(held("Back"), held("Forward"));

    moveInput = ApplyDeadzone(moveJoystic && kit ? moveJoystic->value() : Vector2(0, 0), deadzone);
    lookInput = ApplyDeadzone(rotatePad && kit ? rotatePad->value() : Vector2(0, 0), deadzone);

    // Buttons and stick add up without a clamp: with moveOffset 3, Right held and the stick fully
    // right give 3 * (1 + 1) = 6.
    moveX = moveOffset * (moveXButton + moveInput.x);
    moveY = moveOffset * (moveYButton + moveInput.y);
    // The added 0.5 keeps looking possible at sensitivity 0; the default 0.6 gives a factor of
    // 1.1.
    lookX = lookInput.x * lookOffset * (MouseLookSensitivity + 0.5f);
    lookY = lookInput.y * lookOffset * (MouseLookSensitivity + 0.5f);

    // FireLeft and autoShoot feed only the hold signal; firePress and fireUp follow the Fire
    // button alone.
    fireHold = held("Fire") || held("FireLeft") || autoShoot;
    zoomHold = held("Zoom");
    crouchHold = held("Crouch");
    firePress = down("Fire");
    fireUp = up("Fire");
    zoomPress = down("Zoom");
    reloadPress = down("Reload");
    jumpHold = held("Jump");
    jumpPress = down("Jump");
    selectNextPress = down("WeaponNext");
    selectPrevPress = down("WeaponPrev");
    selectWeaponNumber = 0;
    static const char* const kNumberButtons[] = {"Weapon1", "Weapon2", "Weapon3", "Weapon4", "Weapon5",
                                                 "Weapon6", "Weapon7", "Weapon8", "Weapon9"};
    // Stops at the first hit, so when several number keys go down in one frame the lowest wins.
    for (int n = 0; n < 9 && selectWeaponNumber == 0; ++n)
        if (down(kNumberButtons[n])) selectWeaponNumber = n + 1;
}

InputControlRack* InputControl::Rack() {
    // The search runs only while no live rack is known, which includes every call until one is
    // found. It prefers a rack under this object, inactive ones included.
    if (!rackObject_) {
        InputControlRack* found = gameObject().GetComponentInChildren<InputControlRack>(true);
        if (!found) found = engine::GameObject::FindObjectOfType<InputControlRack>();
        // Racks are components: the reference reads as null once the rack is destroyed.
        rackObject_ = dynamic_cast<engine::Component*>(found);
        rack_ = found;
    }
    return rackObject_ ? rack_ : nullptr;
}

void InputControl::CrosshairStep() {
    engine::RectTransform* content = RootContent.Get();
    if (!content) return;
    const InputControlRack* rack = Rack();
    if (rack && rack->HidesCrosshair()) {
        // Reset while hidden, so the crosshair comes back at its resting size and not partway
        // through an earlier change.
        content->sizeDelta = InitSizeDelta;
        content->gameObject().SetActive(false);
        return;
    }
    content->gameObject().SetActive(true);
    const bool firing = fireHold && rack && rack->IsShooting();
    // Only pushing right or forward opens it up; left and back do not.
    const bool moving = moveInput.x > 0 || moveInput.y > 0;
    const Vector2 target = firing || moving ? Vector2(OnAimScaleAmount, OnAimScaleAmount) : InitSizeDelta;
    // The step is a share of the remaining distance: at ScaleLerp 5 a frame of 0.02 s covers a
    // tenth of it. The clamp keeps a long frame from overshooting the target.
    const float t = std::clamp(engine::Time::unscaledDeltaTime() * ScaleLerp, 0.f, 1.f);
    content->sizeDelta = glm::mix(content->sizeDelta, target, t);
}
