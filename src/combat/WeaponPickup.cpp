/*
 * Turns a touch by the player into a change of the weapon rack. OnTriggerEnter hands the rack to
 * PickUpItem, which works on the one slot in weaponNumber and ends in Remove when the pickup is
 * single-use. Apart from that, Start or an outside call to DestroyWeapon runs a timed expiry that
 * destroys the same object.
 */
#include "combat/WeaponPickup.h"

#include <algorithm>

#include "combat/CombatSound.h"
#include "combat/GameLayers.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

using namespace engine;

REGISTER_COMPONENT(WeaponPickup);

void WeaponPickup::Configure(ConfigReader& r) {
    r.Field("weaponNumber", weaponNumber);
    r.Field("removeOnUse", removeOnUse);
    r.Field("removeTime", removeTime);
    AudioClipLibrary::Field(r, "pickupSound", pickupSound);
    AudioClipLibrary::Field(r, "fullSound", fullSound);
    // The field starts at 0, so a config that leaves it out fails here too.
    if (weaponNumber < 1) r.Fail("weaponNumber", "must name a weapon slot (1 or more)");
    if (removeTime < 0) r.Fail("removeTime", "must not be negative");
}

void WeaponPickup::Start() {
    if (removeTime > 0) DestroyWeapon(removeTime);
}

void WeaponPickup::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(GameLayers::kPlayerTag)) return;
    PickUpItem(other.gameObject().GetComponentInChildren<PlayerWeapons>(true));
}

bool WeaponPickup::PickUpItem(PlayerWeapons* rack) {
    if (!rack) return false;
    // Checked before weaponNumber indexes the two arrays below; with 10 slots, 1 to 9 pass.
    if (weaponNumber < 1 || weaponNumber >= rack->SlotCount()) {
        Log::Warn("weapon pickup {}: the rack has no slot {}", gameObject().name, weaponNumber);
        return false;
    }
    weaponObj = rack->weaponOrder[static_cast<size_t>(weaponNumber)];
    WeaponBehavior* weapon = rack->weaponBehaviors[static_cast<size_t>(weaponNumber)];
    if (rack->HaveWeapon(weaponNumber)) {
        // With 170 of 180 rounds and a clip of 30, min stops the sum of 200 at 180.
        if (removeOnUse && !weapon->IsMelee() && weapon->ammo < weapon->maxAmmo)
            weapon->ammo = std::min(weapon->ammo + weapon->bulletsPerClip, weapon->maxAmmo);
    } else {
        const bool counts = rack->Rule(weaponNumber).addsToTotalWeaps;
        if (counts && rack->totalWeapons >= rack->maxWeapons) {
            // Exchange: the weapon in hand goes, or the next one that may be dropped.
            const int n = rack->SlotCount();
            // Cleared first, since a slot left from an earlier exchange would pass the check after
            // the loop.
            weaponToDrop = -1;
            // With 5 slots and slot 3 in hand the order is 3, 4, 0, 1, 2; slot 0 is passed over.
            for (int step = 0; step < n; ++step) {
                const int slot = (rack->currentWeapon + step) % n;
                if (slot != 0 && rack->HaveWeapon(slot) && rack->Rule(slot).droppable) {
                    weaponToDrop = slot;
                    break;
                }
            }
            if (weaponToDrop < 0) {
                // Nothing on the rack has changed yet, so a refusal leaves it as it was.
                CombatSound::PlayAt(fullSound, transform().GetPosition(), 0.75f);
                return false;
            }
            rack->DropWeapon(weaponToDrop);
            rack->SetHaveWeapon(weaponToDrop, false);
        }
        dropWillDupe = !removeOnUse;
        rack->SetHaveWeapon(weaponNumber, true);
        rack->RefreshWeaponOwn(0);
        rack->SelectWeapon(weaponNumber);
        rack->UpdateTotalWeapons();
    }
    CombatSound::PlayAt(pickupSound, transform().GetPosition(), 0.75f);
    if (removeOnUse) Remove();
    return true;
}

void WeaponPickup::Remove() {
    engine::Destroy(&gameObject());
}

void WeaponPickup::DestroyWeapon(float waitTime) {
    StartRoutine(ExpireRoutine(waitTime));
}

Routine WeaponPickup::ExpireRoutine(float waitTime) {
    // The loop reads this member each frame, so a later DestroyWeapon call also moves the end of a
    // wait already running.
    startTime = Time::time();
    while (Time::time() <= startTime + waitTime) co_await NextFrame();
    engine::Destroy(&gameObject());
}
