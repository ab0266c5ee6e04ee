#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "match/MatchCrouchControl.h"

namespace engine {
class FirstPersonController;
class GameObject;
class Image;
class RectTransform;
class Text;
class TouchJoystick;
class TouchKit;
}  // namespace engine
class FPSPlayer;
class InputControl;
class PlayerWeapons;

// The small helpers around the on-screen controls of a match: the full-screen look pad while a
// scoped weapon that cannot move is zoomed, the crouch icon, the grenade and medical-kit buttons
// with their counters, and the swipe switches of the look pad. One per match HUD.
//
// The grenade, medical-kit and weapon buttons are read as the kit buttons kGrenadeButton,
// kMedKitButton and kWeaponChooseButton, so a tap on the on-screen button, a key and a gamepad
// button are one and the same action (acted on in the frame the button goes down).
//
// The player is found through the main camera's look component (FirstPersonLook): its body
// (FPSPlayer, FirstPersonController), the input record among its parents (else the scene's
// first) and the weapon rack below the camera. Until they exist, the zoom and crouch display
// wait, the buttons do nothing and the counters show the stored stock alone; the search runs
// again every frame until the player appears, and again when he is replaced.
//
// Picked-up grenades are counted once, on the player's weapon rack (pickups raise it, throws
// spend it first); pickGrendaNum() reads that count.
class ChangeControlMotion : public engine::Component, public MatchCrouchControl {
public:
    static constexpr const char* kGrenadeButton = "Grenade";
    static constexpr const char* kMedKitButton = "MedKit";
    static constexpr const char* kWeaponChooseButton = "WeaponChoose";
    static constexpr const char* kLookPad = "rotatePad";
    static constexpr const char* kFrag = "Frag Grenade";
    static constexpr float kFirstRefreshSeconds = 0.1f;
    static constexpr float kRefreshSeconds = 1.f;
    static constexpr float kMedKitHeal = 50.f;

    // The running match HUD's; null when none has started.
    static inline engine::InstanceSlot<ChangeControlMotion> Instance;

    engine::Ref<engine::RectTransform> rotatePad;
    engine::Ref<engine::TouchJoystick> moveControl;
    engine::Ref<engine::GameObject> sniperAimPic;
    engine::Ref<engine::Text> grendaText;
    engine::Ref<engine::Text> healthText;
    engine::Ref<engine::Image> fireBtnImage;
    engine::Ref<engine::Image> crouchImg;
    std::string crouchOn;
    std::string crouchOff;
    // Desktop: while the controls are up the mouse looks around once the window captures the
    // pointer (the release key gives it back; see TouchKit).
    bool mouseLook = true;
    // While a finger holds the on-screen fire button, the look pad takes that finger too
    // (TouchPadSwipe), so one thumb fires and aims.
    bool aimWhileFiring = true;

    // The look pad's own size and position, taken when the HUD starts.
    engine::Vector2 regionSize{0, 0};
    engine::Vector3 regionLo{0, 0, 0};
    // The counts last shown.
    int grendaNum = 0;
    int healthNum = 0;

    // Fields: rotatePad, moveControl, sniperAimPic, grendaText, healthText, fireBtnImage, crouchImg
    // (object paths), crouchOn, crouchOff (sprite names), mouseLook, aimWhileFiring.
    void Configure(engine::ConfigReader& r) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Counter refresh: stored grenades plus picked-up ones, stored medical kits; an empty label
    // for none.
    void ShowUI();
    // The grenade button: nothing while the grenade is in hand; a grenade already held is
    // cancelled, then a new one is held when any is left.
    void selectGrende();
    // The medical-kit button: heals the player by kMedKitHeal, shows the HUD's healing effect
    // and spends one stored kit; nothing without a player or a kit.
    void SelectHealth();
    // Swipe-in of the look pad; the fire button's image stops taking touches while it is on, so
    // a finger sliding over it keeps looking.
    void TouchPadSwipe(bool value);
    void TouchPadSwipeOut(bool value);
    void ResetCrouch() override;

    // Grenades picked up this match and not yet thrown (0 without a weapon rack).
    int pickGrendaNum() const;
    // Whether the look pad covers the whole screen now.
    bool lookPadFullScreen() const { return fullScreen_; }

    // Lets go of a grenade being held: the rack's pull and the input's hold are cleared.
    static void CancelHeldGrenade(PlayerWeapons& rack, InputControl* input);

private:
    struct PadRect {
        engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };

    void FindPlayer();
    void ReadButtons();
    void FollowFireFinger();
    void UpdateZoomLook();
    void UpdateCrouchIcon();
    void SetFullScreenLook(bool on);
    bool ZoomedWithoutMoving() const;
    static int StoredGrenades();
    static int StoredMedKits();

    engine::Ref<FPSPlayer> player_;
    engine::Ref<engine::FirstPersonController> walker_;
    engine::Ref<InputControl> input_;
    engine::Ref<PlayerWeapons> rack_;
    PadRect padRest_{};
    bool padRemembered_ = false;
    bool fullScreen_ = false;
    bool fireFinger_ = false;
    bool started_ = false;
    engine::RoutineId refresh_;
};
