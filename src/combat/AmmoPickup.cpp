/*
 * Lets the player collect grenades or ammunition by walking into a trigger. The touch finds the
 * player's weapon rack and passes it to PickUpItem, which either adds grenades or tops up the
 * weapon in hand, then shows the HUD panel and removes the object if removeOnUse is set.
 * Separately, DestroyWeapon starts a timer after which an uncollected pickup disappears.
 */
#include "combat/AmmoPickup.h"

#include <algorithm>

#include "combat/CombatHud.h"
#include "combat/CombatSound.h"
#include "combat/GameLayers.h"
#include "combat/ObjectPool.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

using namespace engine;

REGISTER_COMPONENT(AmmoPickup);

void AmmoPickup::Configure(ConfigReader& r) {
    r.Field("weaponNumber", weaponNumber);
    r.Field("ammoToAdd", ammoToAdd);
    r.Field("removeOnUse", removeOnUse);
    r.Field("objectPoolIndex", objectPoolIndex);
    AudioClipLibrary::Field(r, "pickupSound", pickupSound);
    AudioClipLibrary::Field(r, "fullSound", fullSound);
    if (ammoToAdd < 0) r.Fail("ammoToAdd", "must not be negative");
}

void AmmoPickup::OnTriggerEnter(Collider& other) {
    // Other bodies, without the player tag, pass through and leave the pickup lying.
    if (!other.gameObject().CompareTag(GameLayers::kPlayerTag)) return;
    PickUpItem(other.gameObject().GetComponentInChildren<PlayerWeapons>(true));
}

void AmmoPickup::PickUpItem(PlayerWeapons* rack) {
    if (!rack) return;
    if (weaponNumber == kGrenadeSlot) {
        // One pickup is one grenade on the counter, whatever it holds.
        rack->pickGrendaNum += 1;
        rack->AddGrendaNum(ammoToAdd);
        if (CombatHud* hud = CombatHud::Current()) hud->ShowPickUpPanel(ammoToAdd, CombatHud::PickUpGrenade);
        if (removeOnUse) Remove();
        return;
    }
    WeaponBehavior* weapon = rack->Current();
    // With no weapon in hand the box is left in place, without a sound.
    if (!weapon) return;
    if (weapon->ammo > weapon->maxAmmo) {
        CombatSound::PlayAt(fullSound, transform().GetPosition(), 0.75f);
        return;
    }
    // The surplus is lost: 25 rounds plus 10 with a maxAmmo of 30 gives 30.
    weapon->ammo = std::min(weapon->ammo + ammoToAdd, weapon->maxAmmo);
    CombatSound::PlayAt(pickupSound, transform().GetPosition(), 0.75f);
    // Applies to a weapon that does not reload and that the rack no longer lists as owned; the
    // refill above gives it something to use when it is drawn.
    if (!weapon->doReload && !rack->HaveWeapon(weapon->weaponNumber)) {
        rack->SetHaveWeapon(weapon->weaponNumber, true);
        rack->SelectWeapon(weapon->weaponNumber);
    }
    if (removeOnUse) Remove();
    if (CombatHud* hud = CombatHud::Current()) hud->ShowPickUpPanel(ammoToAdd, CombatHud::PickUpAmmo);
}

// Index 0 means the object did not come from a pool. It is then destroyed, as it also is when no
// pool exists.
void AmmoPickup::Remove() {
    if (objectPoolIndex != 0 && ObjectPool::instance)
        ObjectPool::instance->RecyclePooledObj(objectPoolIndex, &gameObject());
    else
        engine::Destroy(&gameObject());
}

// Returns at once; the waiting happens in the routine, frame by frame.
void AmmoPickup::DestroyWeapon(float waitTime) {
    StartRoutine(ExpireRoutine(waitTime));
}

Routine AmmoPickup::ExpireRoutine(float waitTime) {
    startTime = Time::time();
    while (Time::time() <= startTime + waitTime) co_await NextFrame();
    engine::Destroy(&gameObject());
}
