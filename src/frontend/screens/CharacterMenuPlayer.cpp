/*
 * Puts the selected weapon into a menu character's hands. On enable it chooses a weapon name,
 * falls back to a configured one, and activates the containers whose object name includes it.
 * Weapon models are created on first use and kept for later enables.
 */
#include "frontend/screens/CharacterMenuPlayer.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "frontend/services/ResourceManager.h"
#include "profile/ArchiveData.h"
#include "profile/WeaponManager.h"

REGISTER_COMPONENT(CharacterMenuPlayer);

void CharacterMenuPlayer::Configure(engine::ConfigReader& r) {
    r.Field("_normalWeaponName", _normalWeaponName);
    // The fallback is returned by ChooseWeapon without another check, so it has to be holdable
    // itself.
    if (!CanHold(_normalWeaponName))
        r.Fail("_normalWeaponName",
               "'" + _normalWeaponName + "' is not one of AK47, SG553, Scar20, AWP, M4A1");
    r.Reference("_weaponContainerList", _weaponContainerList);
}

bool CharacterMenuPlayer::CanHold(std::string_view displayName) {
    return std::find(kHeldWeapons.begin(), kHeldWeapons.end(), displayName) != kHeldWeapons.end();
}

void CharacterMenuPlayer::Awake() {
    // Keeps a pointer to the manager's list, not a copy; it stays unset without a manager, and
    // ChooseWeapon then uses the fallback.
    if (WeaponManager* manager = WeaponManager::Instance) _weaponList = &manager->weapons;
}

std::string CharacterMenuPlayer::ChooseWeapon() const {
    // The stored index starts at 1: 3 means position 2, and 0 is clamped to position 0.
    const int position = std::max(ArchiveData::GetInstance().GetFirstWeaponIndex() - 1, 0);
    if (_weaponList && position < static_cast<int>(_weaponList->size())) {
        const std::string& name = (*_weaponList)[static_cast<size_t>(position)].displayName;
        if (CanHold(name)) return name;
    }
    return _normalWeaponName;
}

void CharacterMenuPlayer::OnEnable() {
    _weaponName = ChooseWeapon();
    for (engine::Transform* container : _weaponContainerList) {
        if (!container) continue;
        container->gameObject().SetActive(false);
        if (container->gameObject().name.find(_weaponName) == std::string::npos) continue;
        // Remembers names already instantiated: selecting AK47, AWP and AK47 again creates two
        // models, not three.
        if (std::find(_nowCloneWeaponName.begin(), _nowCloneWeaponName.end(), _weaponName) ==
            _nowCloneWeaponName.end()) {
            engine::GameObject* weapon =
                ResourceManager::GetInstance().LoadWeapon(_weaponName).Instantiate(container);
            weapon->transform().SetLocalPosition({0, 0, 0});
            weapon->transform().SetLocalEulerAngles({0, 0, 0});
            weapon->transform().SetLocalScale({1, 1, 1});
            _nowCloneWeaponName.push_back(_weaponName);
        }
        container->gameObject().SetActive(true);
    }
}
