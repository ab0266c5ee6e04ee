#pragma once

#include "combat/TimedPickup.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine
class PlayerWeapons;

// A weapon lying in the match: walking into it gives the rack's weapon of slot `weaponNumber`.
//   - already owned: with removeOnUse a gun gains one clip of spare rounds (up to maxAmmo);
//   - not owned, room in the rack (or a weapon that does not count): owned and drawn;
//   - not owned, rack full: the weapon in hand (or the next owned droppable one after it,
//     wrapping) is dropped in exchange, then the new one is drawn.
// Then the pickup sound plays where it lay and, with removeOnUse, it goes away. A slot the rack
// does not have leaves the pickup untouched.
class WeaponPickup : public engine::Component, public TimedPickup {
public:
    // The rack's weapon object it stands for, found from weaponNumber at the pickup.
    engine::GameObject* weaponObj = nullptr;
    int weaponNumber = 0;
    // Slot chosen for an exchange; -1 until one happened.
    int weaponToDrop = -1;
    bool removeOnUse = true;
    // Stay time of a dropped weapon (0: stays until taken).
    float removeTime = 0;
    float startTime = 0;
    // The weapon stays owned after it is dropped again (the pickup was not used up).
    bool dropWillDupe = false;
    engine::AudioClipPtr pickupSound;
    engine::AudioClipPtr fullSound;

    // Fields: weaponNumber, removeOnUse, removeTime, pickupSound, fullSound.
    void Configure(engine::ConfigReader& reader) override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // True when the pickup was taken (or fed the weapon).
    bool PickUpItem(PlayerWeapons* rack);
    void DestroyWeapon(float waitTime) override;

private:
    engine::Routine ExpireRoutine(float waitTime);
    void Remove();
};
