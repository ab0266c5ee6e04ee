/*
 * Flies a bullet by casting a ray along each frame's step and deals its damage later in the frame.
 * Fire creates it and stores the shooter; Update moves it and, at the first object that is not
 * part of the shooter, fills hit_ and hitObject_; LateUpdate turns that record into damage to a
 * player or a hit box and retires the bullet. Level scaling applies to players only, so bots take
 * the configured damage.
 */
#include "combat/BulletScript.h"

#include <algorithm>

#include "combat/FPSPlayer.h"
#include "combat/HealthScript.h"
#include "combat/HitBox.h"
#include "combat/MatchLink.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "profile/GameConfig.h"

using namespace engine;

REGISTER_COMPONENT(BulletScript);

void BulletScript::Configure(ConfigReader& r) {
    r.Field("damage", damage);
    r.Field("bulletId", bulletId);
    r.Field("killType", killType);
    r.Field("level", level);
    r.Field("timeToDestroyAfterHitting", timeToDestroyAfterHitting);
    r.Field("speed", speed);
    r.Field("range", range);
    r.Field("hitMask", hitMask);
    if (damage < 0) r.Fail("damage", "must not be negative");
    if (static_cast<int>(killType) < 0 || static_cast<int>(killType) > static_cast<int>(KillType::M4Super))
        r.Fail("killType", "must be 0 (Melee) .. 4 (M4Super)");
    // Written as a negated comparison so that NaN is refused too, here and for the range.
    if (!(speed > 0)) r.Fail("speed", "must be positive");
    if (!(range > 0)) r.Fail("range", "must be positive");
    if (timeToDestroyAfterHitting < 0) r.Fail("timeToDestroyAfterHitting", "must not be negative");
}

float BulletScript::ScaledForLevel(float damage, int level) {
    // A damage of 30 becomes 6 at level 2, 10 at level 5, 15 at level 9 and stays 30 from level
    // 10.
    if (level < 3) return damage / 5;
    if (level < 6) return damage / 3;
    if (level < 10) return damage * 0.5f;
    return damage;
}

BulletScript* BulletScript::Fire(const std::string& templatePath, int shooterId, GameObject* shooterBody,
                                 const Vector3& origin, const Vector3& direction) {
    GameObject* go = Instantiate(templatePath, origin, math::LookRotation(direction));
    if (!go) return nullptr;
    auto* bullet = go->GetComponent<BulletScript>();
    if (!bullet) {
        Log::Error("bullet template '{}' has no BulletScript", templatePath);
        engine::Destroy(go);
        return nullptr;
    }
    // Update needs the shooter's body to let the bullet pass through it, and the damage is
    // credited to this id.
    bullet->bulletId = shooterId;
    bullet->shooter = shooterBody;
    return bullet;
}

void BulletScript::Update() {
    if (hit_) return;
    // The last step is cut to the range left: with a range of 100, 98 travelled and a step of 5,
    // it is 2. The next frame then gets 0 and removes the bullet.
    const float step = std::min(speed * Time::deltaTime(), range - travelled_);
    if (step <= 0) {
        engine::Destroy(&gameObject());
        return;
    }
    const Vector3 from = transform().GetPosition();
    const Vector3 dir = transform().Forward();
    const GameObject* own = shooter.Get();
    const RaycastHit* nearest = nullptr;
    // The ray covers the whole step, so a fast bullet cannot jump over a thin wall. All hits are
    // needed because the first may be the shooter's own body.
    auto hits = Physics::RaycastAll(from, dir, step, hitMask, QueryTriggerInteraction::Ignore);
    for (const RaycastHit& h : hits) {
        if (own && h.gameObject && h.gameObject->transform().IsChildOf(&own->transform())) continue;
        // The order of the hits is not relied on. nearest points into hits, which must stay
        // unchanged while it is used.
        if (!nearest || h.distance < nearest->distance) nearest = &h;
    }
    if (!nearest) {
        transform().SetPosition(from + dir * step);
        travelled_ += step;
        return;
    }
    transform().SetPosition(nearest->point);
    travelled_ += nearest->distance;
    hit_ = true;
    // From here Update returns early, and LateUpdate does the rest.
    hitObject_ = nearest->gameObject;
}

void BulletScript::LateUpdate() {
    if (!hit_) return;
    if (GameObject* target = hitObject_.Get()) {
        // The player is searched for among the parents too, so a hit on any child of the player
        // counts. A hit box must sit on the very object that was hit.
        if (FPSPlayer* player = target->GetComponentInParent<FPSPlayer>())
            HitPlayer(*player);
        else if (HitBox* box = target->GetComponent<HitBox>())
            HitBot(*box);
    }
    // Disabled at once so the damage is dealt a single time, while the object itself stays for
    // timeToDestroyAfterHitting seconds.
    SetEnabled(false);
    engine::Destroy(&gameObject(), timeToDestroyAfterHitting);
}

void BulletScript::HitPlayer(FPSPlayer& player) {
    // In a team match the lower half of the ids is the player's own side: with 10 players, bullets
    // of ids 0 to 4 do nothing here.
    if (MatchLink::IsTeamMatch() && bulletId < GameConfig::currentPlayerCount / 2) return;
    player.ApplyDamage(ScaledForLevel(damage, level), bulletId, nullptr, false, killType);
    if (!MatchLink::IsDeathmatch()) return;
    // The damage effect needs the shooter's body for its transform, so it is left out when there
    // is none.
    if (GameObject* body = MatchLink::CombatantBody(bulletId))
        EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnDamageEffect,
                                                                              &body->transform(), true);
}

void BulletScript::HitBot(HitBox& box) {
    // A hit box without a script skips the side test and still gets the damage call.
    if (box.myScript && box.myScript->isFriendly(bulletId)) return;
    box.Damage(damage, bulletId, killType);
}
