#pragma once

#include <string>
#include <vector>

#include "combat/KillType.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class GameObject;
class SoldierAI;
}  // namespace engine
namespace engine {
class TargetRecord;
}

// The health of one bot soldier (deathmatch bots and mission soldiers), on the bot's root next
// to its SoldierAI (optional: without one the AI reactions are skipped) and TargetRecord (its
// team id, the AI's; without one it is nobody's friend). Its HitBox colliders pass damage on to it.
//
// Guarantees:
//   - The death is reported to the match controller exactly once (isFirstDeath), however many
//     hits land on the killing frame or after.
//   - Only the killing blow can announce and drop (KillState), and only when the player dealt it.
//   - In a deathmatch a freshly enabled bot ignores damage for its first 3 s (isGodMode);
//     elsewhere it is vulnerable at once.
class HealthScript : public engine::Component {
public:
    static constexpr float kSpawnProtection = 3.f;
    // Seconds isGetHurt stays set after a hit by the player.
    static constexpr float kHurtSeconds = 1.5f;

    bool isGodMode = true;
    float health = 100;
    float shields = 0;
    float maxShields = 10;
    bool shieldsBlockDamage = false;
    float timeBeforeShieldRegen = 5;
    float currentTimeBeforeShieldRegen = 0;
    float shieldRegenRate = 10;
    engine::AudioClipPtr headShot;
    engine::AudioClipPtr killShot;
    engine::AudioClipPtr firstBlood;
    engine::AudioClipPtr doubleKill;
    engine::AudioClipPtr tribleKill;
    // One of these plays at every hit.
    std::vector<engine::AudioClipPtr> damagedSounds;
    // Heard when a hit breaks through the shields of a bot in cover.
    engine::AudioClipPtr suppressedSound;
    bool KillState = false;
    engine::GameObject* godEffect = nullptr;
    // Template paths of the drops (a weapon or ammunition pickup, a health pickup).
    std::string gunItem;
    std::string giftItem;
    engine::Vector3 gunItemRotation{0, 0, 0};
    float gunStayTime = 0;
    bool isGetHurt = false;
    bool isFirstDeath = true;
    float staggerThreshhold = 1;
    bool canStagger = true;
    float staggerOdds = 0.3f;
    float timeTillNextStagger = 0;
    float timeBetweenNextStaggers = 1;

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // `targetId` is the attacker's combatant id (0 the player, -1 none).
    void Damage(float damage, int targetId, KillType killType, bool isHeadShot);
    // A blast that reaches the bot through any number of its hit boxes: taken at most once per
    // frame, with no side check, no kill announcement and no death report.
    void DamageSingleHitbox(float damage);
    // The attacker `targetId` is on this bot's side: the target record's team id is that of the
    // attacker's half of the combatant ids. Nobody (-1) is never a friend.
    bool isFriendly(int targetId) const;
    void CloseGodMode();

    bool isDead() const { return health <= 0; }
    // The drop made at this bot's death; null when none was made.
    engine::GameObject* drop() const { return drop_.Get(); }

private:
    void Announce(KillType killType, bool isHeadShot);
    void Drop();
    void ReportDeath(int targetId, KillType killType);
    void PlayAt(const engine::AudioClipPtr& clip, float volume) const;
    engine::Routine HurtRoutine();
    engine::SoldierAI* Ai();

    engine::SoldierAI* ai_ = nullptr;
    long long singleHitFrame_ = -1;
    engine::TargetRecord* record_ = nullptr;
    engine::RoutineId godRoutine_;
    engine::RoutineId hurtRoutine_;
    double hurtUntil_ = 0;
    // The most health this life had, for the AI's health fraction.
    float fullHealth_ = 0;
    engine::Ref<engine::GameObject> drop_;
};
