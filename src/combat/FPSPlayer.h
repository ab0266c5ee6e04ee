#pragma once

#include <vector>

#include "combat/KillType.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class FirstPersonController;
class FirstPersonLook;
class GameObject;
class Graphic;
class TargetRecord;
}  // namespace engine
class PlayerArsenal;

// The player's health: damage with the side filter, pain feedback and camera kick, death with
// the revival offer and the final Die, healing and regeneration, the low-health sound, the hit
// marker and bullet time.
//
// Lives on the player's body, next to its FirstPersonController (optional: without one the
// death freeze and the death look are skipped) and its TargetRecord (optional). The camera the
// pain kick turns is `cameraObj`, else the FirstPersonLook's object, else the main camera in the
// children. The weapon rack (PlayerArsenal) is looked up in the children when needed.
//
// Guarantees:
//   - A dead player (health below 1) ignores further damage, so two hits on the killing frame
//     report one death.
//   - The death is reported to the match controller before the revival panel opens.
//   - The player's own sources are muted while the sound switch is off.
//   - Bullet time moves the time scale toward its target at 3 per real second and the fixed
//     step follows it (kNormalFixedStep x time scale); a paused game (time scale 0) is left
//     alone.
class FPSPlayer : public engine::Component {
public:
    static constexpr float kNormalFixedStep = 0.02f;
    static constexpr float kBulletTimeRate = 3.f;
    // Seconds the hit marker shows after a hit.
    static constexpr float kHitMarkerSeconds = 0.3f;

    bool isGodMode = false;
    float hitPoints = 100;
    float maximumHitPoints = 200;
    bool showHpUnderZero = true;
    bool invulnerable = false;
    bool regenerateHealth = false;
    float maxRegenHealth = 100;
    float healthRegenDelay = 7;
    float healthRegenRate = 25;
    float timeLastDamaged = 0;
    float gotHitTimer = 0;
    engine::Color PainColor{0.55f, 0.f, 0.f, 0.45f};
    engine::Color painFadeColor{0.55f, 0.f, 0.f, 0.f};
    // Alpha per second the pain flash fades by.
    float painFadeSpeed = 1.2f;
    float painScreenKickAmt = 0.016f;
    bool allowBulletTime = true;
    float bulletTimeSpeed = 0.35f;
    bool bulletTimeActive = false;
    bool deathLook = false;
    engine::Ref<engine::GameObject> deathLookObj;
    float hitTime = -1;
    bool hitMarkerState = false;
    engine::Color hitMarkerColor{1.f, 0.15f, 0.1f, 1.f};
    bool activeDie = false;
    // Set by the water code while the player is under water holding his breath.
    bool holdingBreath = false;

    engine::AudioClipPtr painLittle;
    engine::AudioClipPtr painBig;
    engine::AudioClipPtr painDrown;
    engine::AudioClipPtr die;
    engine::AudioClipPtr dieDrown;
    engine::AudioClipPtr lowHealthLoop;
    engine::AudioClipPtr hitMarkerSound;
    engine::AudioClipPtr enterBulletTimeSound;
    engine::AudioClipPtr exitBulletTimeSound;

    // Optional scene parts.
    engine::Transform* cameraObj = nullptr;
    // Full-screen image tinted by the pain flash.
    engine::Graphic* painOverlay = nullptr;
    engine::GameObject* hitMarkerImage = nullptr;
    std::vector<engine::Graphic*> crosshairImages;

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // `targetId` is the attacker's combatant id (-1: none); `attacker` may be null.
    void ApplyDamage(float damage, int targetId, engine::Transform* attacker, bool isMeleeAttack,
                     KillType killType);
    void HealPlayer(float healAmt, bool isHungryThirsty = false);
    // A shot of the player's hit something that bleeds: the hit marker shows.
    void UpdateHitTime();
    // Slow motion for `duration` game seconds (a later, longer request extends it).
    void ActivateBulletTime(float duration);
    // Ends a running slow motion at once (the time scale is the caller's to restore).
    void EndBulletTime();
    // The answer of the revival panel.
    void IsRevival(bool isRevival);
    void Die();

    bool isDead() const { return hitPoints < 1; }
    // The camera the pain kick turns; null when the player has none.
    engine::Transform* KickCamera() const;

private:
    engine::Routine BulletTimeRoutine();
    void Kick(float damage, bool blocking, bool zoomedNonBlock);
    bool TryBlock(float& damage, engine::Transform* attacker, bool isMeleeAttack);
    void OnDeath(int targetId, KillType killType);
    void Freeze(bool frozen);
    void PlayOneShot(const engine::AudioClipPtr& clip, float volume = 1);
    void UpdateBulletTime();
    void UpdatePainFlash();
    void UpdateHitMarker();
    void UpdateLowHealthSound();
    void UpdateDeathLook();
    PlayerArsenal* Arsenal() const;
    // The sound switch changed: the player's own sources follow it.
    void OnVolumeChanged();
    static bool RewardedVideoLoaded();

    engine::FirstPersonController* controller_ = nullptr;
    engine::AudioSource* voice_ = nullptr;
    engine::AudioSource* heartbeat_ = nullptr;
    std::vector<engine::Color> crosshairColors_;
    double bulletTimeEnd_ = 0;
    engine::RoutineId bulletTimeRoutine_;
    bool bulletTimeSoundActive_ = false;
    bool deathSoundPlayed_ = false;
    bool markerShown_ = false;
};
