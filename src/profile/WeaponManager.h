#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "profile/WeaponItem.h"

// Owns the weapon catalogue for the whole run (a persistent start-up object) and keeps the
// player's ownership in the stored string "weapon": one digit per record, 0 not owned, 1..4 the
// upgrade level.
//
// When created: `Instance` is set by the first manager (never replaced; cleared when that one is
// destroyed) and the records are read from assets/content/weapons.json (a broken file throws
// engine::ContentError). When started: InitWeapon. When disabled: Save2File(false), once the
// ownership was loaded, so a manager that never started cannot overwrite the stored string.
// The list's order and size never change after creation, so references to records stay valid.
class WeaponManager : public engine::Component {
public:
    static inline engine::InstanceSlot<WeaponManager> Instance;
    static constexpr const char* kOwnershipKey = "weapon";

    std::vector<WeaponItem> weapons;
    std::string tryWeaponName;  // the weapon lent for the current match, set by the weapon rack

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Loads "weapon" into the records; an absent or empty string is written back as all zeros.
    // Records 0 and 1 are then always owned (at level 1 when they were not).
    void InitWeapon();
    // Stores WeaponString(); with `upload` the games services then upload the cloud record.
    void Save2File(bool upload);
    std::string WeaponString() const;

    // Null when no record has that id / display name.
    WeaponItem* FindById(int id);
    WeaponItem* FindByName(const std::string& displayName);

private:
    bool ownershipLoaded_ = false;
};
