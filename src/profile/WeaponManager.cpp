/*
 * Loads the weapon catalogue and joins it with the player's ownership, which is stored as a string
 * of digits matched to the records by position. Awake must fill the records before InitWeapon can
 * lay the digits over them; Save2File turns them back into the string. InitWeapon can run again
 * later, as it does after a cloud restore.
 */
#include "profile/WeaponManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "platform_services/GamesServicesManager.h"
#include "profile/CatalogueContent.h"

REGISTER_COMPONENT(WeaponManager);

void WeaponManager::Awake() {
    weapons = CatalogueContent::Weapons(engine::Resources::LoadJson(CatalogueContent::kWeaponsFile),
                                        CatalogueContent::kWeaponsFile);
    // Comes after the load, so a file that throws never leaves this manager in the slot.
    Instance.SetIfEmpty(this);
}

void WeaponManager::Start() {
    InitWeapon();
}

void WeaponManager::OnDisable() {
    if (ownershipLoaded_) Save2File(false);
}

void WeaponManager::OnDestroy() {
    Instance.Clear(this);
}

void WeaponManager::InitWeapon() {
    const std::string stored = engine::SettingsStore::Current().GetString(kOwnershipKey, "");
    if (stored.empty()) {
        for (auto& w : weapons) {
            w.owned = false;
            w.stars = 0;
        }
        ownershipLoaded_ = true;
        // Written before the starter weapons are granted below, so they stay 0 in the store until
        // a later save.
        Save2File(false);
    } else {
        for (size_t k = 0; k < weapons.size(); ++k) {
            WeaponItem& w = weapons[k];
            // A string shorter than the catalogue leaves the remaining records not owned: "31"
            // with three records gives level 3, level 1 and not owned. Extra digits are ignored.
            // Reordering the catalogue would move ownership to other weapons.
            const char c = k < stored.size() ? stored[k] : '0';
            if (c >= '1' && c <= '4') {
                w.owned = true;
                w.stars = c - '0';
            } else {
                // Only WeaponString and the checked cloud record write this key; anything else
                // is damage, and an owned record must keep its level in 1..4.
                if (c != '0')
                    engine::Log::Warn("Stored weapon string has '{}' for \"{}\"; read as not owned.", c,
                                      w.displayName);
                w.owned = false;
                w.stars = 0;
            }
        }
        ownershipLoaded_ = true;
    }
    // Runs after both branches; a starter already owned keeps its level.
    for (size_t k = 0; k < weapons.size() && k < static_cast<size_t>(CatalogueContent::kStarterWeapons); ++k)
        if (!weapons[k].owned) {
            weapons[k].owned = true;
            weapons[k].stars = 1;
        }
}

void WeaponManager::Save2File(bool upload) {
    // Store first: GamePlayData::CurrentRecord takes the weapon string from the store, not from
    // these records.
    engine::SettingsStore::Current().SetString(kOwnershipKey, WeaponString());
    if (upload && GamesServicesManager::Instance) GamesServicesManager::Instance->SaveToCloud();
}

std::string WeaponManager::WeaponString() const {
    std::string s;
    // Needs stars to be a single digit, since a value of 10 would shift the later records by one
    // place.
    for (const auto& w : weapons) s += w.owned ? std::to_string(w.stars) : "0";
    return s;
}

// Returns the live record, so a change made through the pointer goes into the next save.
WeaponItem* WeaponManager::FindById(int id) {
    for (auto& w : weapons)
        if (w.id == id) return &w;
    return nullptr;
}

WeaponItem* WeaponManager::FindByName(const std::string& displayName) {
    for (auto& w : weapons)
        if (w.displayName == displayName) return &w;
    return nullptr;
}
