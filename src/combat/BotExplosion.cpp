/*
 * Sets off one blast when the object starts: it spawns an effect, gathers the colliders in the
 * radius, drops those hidden behind cover, then damages players and bots and pushes loose bodies.
 * Damage and push come at once, in Start, and the object itself stays for explosionTime seconds
 * before it is destroyed. A flag keeps the blast from happening twice.
 */
#include "combat/BotExplosion.h"

#include <set>

#include "combat/FPSPlayer.h"
#include "combat/HealthScript.h"
#include "combat/HitBox.h"
#include "combat/ObjectPool.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

REGISTER_COMPONENT(BotExplosion);

void BotExplosion::Configure(ConfigReader& r) {
    r.Field("explosionRadius", explosionRadius);
    r.Field("explosionPower", explosionPower);
    r.Field("upwardsPower", upwardsPower);
    r.Field("damage", damage);
    LayerMask::ReadMask(r, "layerMask", layerMask);
    r.Field("explosionTime", explosionTime);
    r.Field("shouldDoSingleHitboxDamage", shouldDoSingleHitboxDamage);
    // A zero radius is refused, while zero damage and zero explosionTime are accepted.
    if (explosionRadius <= 0) r.Fail("explosionRadius", "must be above 0");
    if (damage < 0) r.Fail("damage", "must not be negative");
    if (explosionTime < 0) r.Fail("explosionTime", "must not be negative");
}

void BotExplosion::Start() {
    Explode();
    engine::Destroy(&gameObject(), explosionTime);
}

// Draws a line to the target's own position and asks what on layerMask stands in the way. Nothing
// hit means the target is in sight.
bool BotExplosion::InSight(const Collider& col, const Vector3& centre) const {
    // From just above the grenade, so the ground it lies on does not hide everything.
    const Vector3 from = centre + Vector3(0, kSightLift, 0);
    const Vector3 to = col.gameObject().transform().GetPosition();
    RaycastHit hit;
    if (!Physics::Linecast(from, to, hit, layerMask, QueryTriggerInteraction::Ignore)) return true;
    // A line that grazes the floor at a target's feet still reaches it.
    return hit.collider == &col || math::Distance(hit.point, to) < kSightTolerance;
}

void BotExplosion::Explode() {
    if (exploded_) return;
    exploded_ = true;
    const Vector3 centre = transform().GetPosition();
    // The effect is optional: without a pool the blast still deals its damage.
    if (ObjectPool::instance)
        ObjectPool::instance->SpawnPooledObj(kEffectPool, centre, Quaternion(1, 0, 0, 0));
    // One blow per bot this frame for the single-hit-box variant.
    std::set<HealthScript*> struck;
    // The search takes colliders on every layer; layerMask limits only what can block the line of
    // sight.
    for (Collider* col : Physics::OverlapSphere(centre, explosionRadius, LayerMask::kEverything,
                                                QueryTriggerInteraction::Ignore)) {
        // The list was taken before any damage was dealt, so each collider is checked again when
        // its turn comes.
        if (!col || col->isTrigger() || !col->IsAlive() || !InSight(*col, centre)) continue;
        GameObject& target = col->gameObject();
        // The player test comes first, so an object carrying both components takes only the
        // player's damage.
        if (auto* player = target.GetComponent<FPSPlayer>()) {
            player->ApplyDamage(damage, targetId, nullptr, false, KillType::Grenda);
        } else if (auto* box = target.GetComponent<HitBox>()) {
            // Normally each hit box in sight takes the full damage by itself: three boxes at
            // damage 40 mean three blows of 40. In the other variant insert reports true only for
            // a bot's first box, so its script is called once.
            if (!shouldDoSingleHitboxDamage) {
                box->Damage(damage, targetId, KillType::Grenda);
            } else if (box->myScript && struck.insert(box->myScript).second) {
                box->myScript->DamageSingleHitbox(damage);
            }
        }
        // The push does not depend on the damage above: players, bots and loose props get it alike
        // if they have a body. Kinematic bodies are left out, as forces do not move them.
        if (Rigidbody* body = col->attachedRigidbody(); body && !body->isKinematic())
            body->AddExplosionForce(explosionPower, centre, explosionRadius, upwardsPower,
                                    ForceMode::Impulse);
    }
}
