#pragma once

#include "combat/GameLayers.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Camera;
class Collider;
class FirstPersonLook;
class Graphic;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine
class FPSPlayer;
class InputControl;
class PlayerWeapons;
class WeaponBehavior;

// The crosshair of a match, with the two assists of the settings: aim assist (an enemy near the
// line of sight is tracked and the camera turned onto it while the movement stick rests) and
// auto-shoot (the input record's autoShoot is set while a living enemy is tracked, so the weapon
// in hand fires by its own rules). Both only for a weapon with NeedAssit and a living player.
//
// A living enemy is a collider whose object or a parent has a HealthScript with health above 0
// that is not on the player's side, or a CharacterDamage with hitPoints above 0.
//
// The player, his input record, look controller and rack are found when first needed (the main
// camera's player, else the first in the scene) and may be absent: nothing is tracked then. The
// check runs when the countdown (updateTimeSpeed, in scaled time) runs out, so never while the
// game is paused; a tracked enemy that dies stops the auto-shoot request on the next frame.
// While enabled it listens to "On_Aim_Changed" and re-reads the aim-assist setting.
//
// It also hands the input record its crosshair rectangle (rootContent) and sizes, and the
// player his crosshair images and hit marker, when they have none.
class UICrossHair : public engine::Component {
public:
    // Layers of the direct ray and of the line-of-sight test: the walls (GameLayers::wallMask)
    // and the characters, so a hit box is seen and a wall in front of it blocks.
    static int SightMask();
    static constexpr float kAssistRadius = 2.f;

    // Held as references that read empty once their objects are gone.
    engine::Ref<InputControl> inputControl;
    engine::Ref<engine::FirstPersonLook> smoothLook;
    engine::Ref<FPSPlayer> player;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    // The weapon in hand, read every frame.
    WeaponBehavior* WeaponBehaviorComponent = nullptr;
    // The main camera's transform (the look controller's object when there is one), set each frame.
    engine::Transform* m_PlayerCamera = nullptr;
    // The characters unless content names other layers.
    int EnemyMask = engine::LayerMask::Bit(GameLayers::Get().characters);
    float AssistedTargetingRadius = 0;
    float AssistedTargetingTrackingRadius = 0;
    float MoveSpeed = 10;
    float updateTime = 0;
    float updateTimeSpeed = 0.1f;
    // The tracked enemy's collider (its transform is the one turned to); empty when none.
    engine::Ref<engine::Collider> m_CurrentTrackedEnemy;
    bool m_Tracking = false;
    bool m_Interacting = false;
    engine::Quaternion newRotation{1, 0, 0, 0};

    // Handed to the input record for the crosshair step.
    engine::RectTransform* rootContent = nullptr;
    engine::Vector2 initSizeDelta{56, 56};
    engine::Vector2 onAimSize{96, 96};
    // Handed to the player: tinted by the hit marker, and the marker itself.
    std::vector<engine::Graphic*> crosshairImages;
    engine::GameObject* hitMarker = nullptr;

    // Fields: EnemyMask, MoveSpeed, updateTimeSpeed, rootContent (object path), initSizeDelta,
    // onAimSize, crosshairImages (object paths), hitMarker (object path).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Takes its images back from the player, who may outlive the HUD.
    void OnDestroy() override;
    void Update() override;

    void ChangeAimStyle();
    void EnemyCheck();
    void TrackEnemy();

    // The collider belongs to something alive that the player fights.
    static bool IsLivingEnemy(const engine::Collider* col);

private:
    void FindPlayer();
    engine::Ref<engine::Camera> camera_;
    bool JoystickAtRest() const;
};
