#pragma once

#include <vector>

#include "combat/WeaponDamageable.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class AudioSource;
class Collider;
class MeshRenderer;
}  // namespace engine

// Anything that blows up when hurt enough: barrels in the maps, thrown grenades and launcher
// shells (pooled, objectPoolIndex != 0). Damage at or past hitPoints starts the detonation once;
// damageDelay later every solid collider within `radius` on blastMask takes
// explosionDamage x (1 - d / radius) (d to the collider's object), amounts below 1 skipped.
// Characters are credited to the player, the player himself is hurt with no attacker (his own
// blasts are never friendly), other explosives are hurt in turn (chains), rigid bodies are
// pushed. Afterwards a pooled explosive is reset and returned to its pool; a scene explosive
// lets its "Debris" pieces fly and is removed.
//
// The blast sound is the AudioSource on the object (optional); the visual is pool kEffectPool.
class ExplosiveObject : public engine::Component, public WeaponDamageable {
public:
    static constexpr int kEffectPool = 9;
    static constexpr float kUpwardsModifier = 3.f;

    float hitPoints = 100;
    float initialHitPoints = 100;
    float explosionDamage = 200;
    float damageDelay = 0.2f;
    float explosionDamageAmt = 0;
    float blastForce = 15;
    float radius = 7;
    int blastMask = engine::LayerMask::kEverything;
    int obstructionMask = 0;
    bool detonated = false;
    bool audioPlayed = false;
    int objectPoolIndex = 0;
    engine::Vector3 explosePosition{0, 0, 0};

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;

    // Lowers hitPoints; at 0 or below the detonation starts (once).
    void ApplyDamage(float damage) override;

    // The share of `explosionDamage` a collider whose object stands at `d` from the centre
    // takes: linear to 0 at `radius`.
    static float FalloffDamage(float explosionDamage, float d, float radius);
    // Pushes a body hit by a blast (force x its mass, upward modifier 3, at once).
    static void PushBody(engine::Collider& col, float blastForce, const engine::Vector3& centre,
                         float radius);
    // The prop damage of a blast on a layer-0 collider: explosives chain. True when taken.
    static bool DamageProp(engine::Collider& col, float amount);

private:
    engine::Routine DetonateRoutine();
    void Blast();
    void ShowRenderers(bool shown);
    void FinishScene();
    void ReturnToPool();

    engine::AudioSource* sound_ = nullptr;
    std::vector<engine::MeshRenderer*> hidden_;
};
