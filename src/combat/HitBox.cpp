/*
 * Scales a hit on one body part, passes it to the soldier's HealthScript and keeps a short running
 * total of the damage.
 */
#include "combat/HitBox.h"

#include "combat/HealthScript.h"
#include "combat/HitBoxInfo.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

REGISTER_COMPONENT(HitBox);

void HitBox::Configure(ConfigReader& r) {
    // Remembered so that Awake takes the multiplier from HitBoxInfo only when the configuration
    // gave none.
    configuredMultiplier_ = r.Has("damageMultiplyer");
    r.Field("damageMultiplyer", damageMultiplyer);
    r.Reference("myScript", myScript);
    if (damageMultiplyer < 0) r.Fail("damageMultiplyer", "must not be negative");
}

void HitBox::Awake() {
    if (!configuredMultiplier_)
        if (auto* info = gameObject().GetComponent<HitBoxInfo>()) damageMultiplyer = info->damageMultiplier;
    if (!myScript) myScript = gameObject().GetComponentInParent<HealthScript>();
}

void HitBox::Damage(float damage, int targetId, KillType killType) {
    if (!myScript) return;
    const float dealt = damage * damageMultiplyer;
    const double now = Time::timeAsDouble();
    // The window opens with its first hit and later hits do not extend it.
    if (now - recentSince_ > kRecentSeconds) {
        recentDamage_ = 0;
        recentSince_ = now;
    }
    recentDamage_ += dealt;
    // An exact comparison: a multiplier merely close to kHeadMultiplier does not count as a head
    // shot.
    myScript->Damage(dealt, targetId, killType, damageMultiplyer == kHeadMultiplier);
}

float HitBox::RecentDamage() const {
    // An expired total reads as 0 even before the next hit clears it.
    return Time::timeAsDouble() - recentSince_ <= kRecentSeconds ? recentDamage_ : 0.f;
}
