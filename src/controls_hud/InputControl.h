#pragma once

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class TouchAxis;
class TouchKit;
}  // namespace engine

// What the input step needs to know of the player; the player component provides it.
class InputControlPlayer {
public:
    virtual ~InputControlPlayer() = default;
    // True while the player is being put back into play (the input then holds no fire).
    virtual bool IsRestarting() const = 0;
};

// What the crosshair step needs to know of the weapon in hand; the player's weapon rack provides
// it. Both answer false while no weapon is in hand.
class InputControlRack {
public:
    virtual ~InputControlRack() = default;
    // The weapon is zoomed and shows no crosshair while zoomed.
    virtual bool HidesCrosshair() const = 0;
    // The weapon is shooting and not reloading.
    virtual bool IsShooting() const = 0;
};

// The player's input signals for one frame, read from the touch kit by the player's movement,
// look and weapon code. Update runs the input step:
//   - no player: fireHold is cleared and nothing else changes;
//   - player restarting: fireHold is cleared, the others keep their values, the crosshair step runs;
//   - otherwise every signal is written from this frame's kit state (joystick "moveJoystick",
//     pad "rotatePad", buttons "Left", "Right", "Forward", "Back", "Fire", "FireLeft", "Zoom",
//     "Crouch", "Reload", "Jump"), the stick and pad through the radial dead zone.
// Without a kit in the world every control reads as untouched.
// The crosshair step then sizes RootContent (when set) from the weapon in hand of the player's
// rack (an InputControlRack: the one under this object, else the first in the scene): hidden at
// InitSizeDelta while zoomed with a weapon that shows no crosshair zoomed; otherwise shown and
// eased (unscaled time x ScaleLerp) towards OnAimScaleAmount while firing (fire held, not
// reloading, weapon shooting) or while the stick is pushed right or forward, else back towards
// InitSizeDelta.
// While enabled it listens to "ON_SENSITIVITY_VALUE_CHANGED_EVENT" for MouseLookSensitivity.
class InputControl : public engine::Component {
public:
    float deadzone = 0.2f;
    float lookOffset = 1;
    float moveOffset = 3;
    // The fresh-install stored sensitivity, until the match start announces the stored one.
    float MouseLookSensitivity = 0.6f;
    // The crosshair's rectangle; may be absent.
    engine::Ref<engine::RectTransform> RootContent;
    engine::Vector2 InitSizeDelta{50, 50};
    float OnAimScaleAmount = 50;
    float ScaleLerp = 5;

    // The kit's controls, looked up by name once a kit exists.
    engine::TouchAxis* moveJoystic = nullptr;
    engine::TouchAxis* rotatePad = nullptr;

    bool fireHold = false;
    bool firePress = false;
    bool fireUp = false;
    bool zoomHold = false;
    bool zoomPress = false;
    bool crouchHold = false;
    bool reloadPress = false;
    bool jumpHold = false;
    bool jumpPress = false;
    float moveXButton = 0;
    float moveYButton = 0;
    engine::Vector2 moveInput{0, 0};
    engine::Vector2 lookInput{0, 0};
    float moveX = 0;
    float moveY = 0;
    float lookX = 0;
    float lookY = 0;

    // Written by others: the aim assist sets autoShoot every frame; the grenade button sets
    // grenadeHold and the weapon code clears it.
    bool autoShoot = false;
    bool grenadeHold = false;

    // Read by the movement and weapon code but never set by touch play; they stay false.
    bool proneHold = false;
    bool sprintHold = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool useHold = false;
    bool usePress = false;
    bool fireModePress = false;
    bool holsterPress = false;
    bool dropPress = false;
    // The desktop's weapon keys: the wheel ("WeaponNext" / "WeaponPrev") and the number keys
    // ("Weapon1" .. "Weapon9": the number that went down this frame, else 0). The weapon rack
    // switches by them.
    bool selectNextPress = false;
    bool selectPrevPress = false;
    int selectWeaponNumber = 0;

    // Fields: deadzone, lookOffset, moveOffset, MouseLookSensitivity, RootContent (object path),
    // InitSizeDelta, OnAimScaleAmount, ScaleLerp.
    void Configure(engine::ConfigReader& r) override;

    // The player sets itself when it wakes; it reads as missing once destroyed.
    template <class P>
    void SetPlayer(P* player) {
        static_assert(std::is_base_of_v<engine::Component, P> && std::is_base_of_v<InputControlPlayer, P>);
        playerObject_ = player;
        FPSPlayerComponent = player;
    }
    void ClearPlayer();
    InputControlPlayer* player() const;

    void OnSensitivityValueChanged(float value);

    // Radial dead zone: below `deadzone` nothing, beyond it the rest of the range mapped onto 0..1.
    static engine::Vector2 ApplyDeadzone(const engine::Vector2& v, float deadzone);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ReadControls(engine::TouchKit* kit);
    void CrosshairStep();

    InputControlRack* Rack();

    engine::Ref<engine::Component> playerObject_;
    InputControlPlayer* FPSPlayerComponent = nullptr;
    engine::Ref<engine::Component> rackObject_;
    InputControlRack* rack_ = nullptr;
};
