#pragma once

#include "combat/TimedPickup.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class PlayerWeapons;

// An ammunition box or a grenade (weaponNumber kGrenadeSlot) lying in the map. A grenade counts
// one picked-up grenade and gives the rack ammoToAdd hand grenades, silently. A box feeds the
// weapon in hand: up to maxAmmo while its ammo does not exceed maxAmmo (then it is taken, even
// at exactly maxAmmo), a spent throwable becomes owned and drawn; a weapon over maxAmmo leaves
// the box in place with the full sound.
class AmmoPickup : public engine::Component, public TimedPickup {
public:
    static constexpr int kGrenadeSlot = 5;

    int weaponNumber = 0;
    int ammoToAdd = 1;
    bool removeOnUse = true;
    int objectPoolIndex = 0;
    engine::AudioClipPtr pickupSound;
    engine::AudioClipPtr fullSound;
    float startTime = 0;

    void Configure(engine::ConfigReader& reader) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void PickUpItem(PlayerWeapons* rack);
    void DestroyWeapon(float waitTime) override;

private:
    void Remove();
    engine::Routine ExpireRoutine(float waitTime);
};
