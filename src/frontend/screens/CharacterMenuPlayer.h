#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class WeaponItem;

// A character model of the menu stage holding the player's selected weapon. Each time it is
// enabled: the weapon is the catalogue's weapon at position "FirstWeapon" - 1 (at least 0) by
// display name, or the model's authored `_normalWeaponName` when that is not one of the rifles
// a model can hold (kHeldWeapons) or there is no catalogue. Every hand position of
// `_weaponContainerList` is hidden, and those whose object name contains the weapon's name are
// shown, holding the weapon model ResourceManager::LoadWeapon(name) made under the first of them
// the first time (local position and rotation zero, scale one; once per model and weapon).
class CharacterMenuPlayer : public engine::Component {
public:
    static constexpr std::array<std::string_view, 5> kHeldWeapons{"AK47", "SG553", "Scar20", "AWP", "M4A1"};

    std::string _weaponName;
    std::string _normalWeaponName;
    std::vector<engine::Transform*> _weaponContainerList;
    std::vector<std::string> _nowCloneWeaponName;
    // The catalogue's list; null when the scene runs without the catalogue.
    const std::vector<WeaponItem>* _weaponList = nullptr;

    // Fields: _normalWeaponName (one of kHeldWeapons), _weaponContainerList (object paths).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;

    // The weapon the model holds for the stored selection.
    std::string ChooseWeapon() const;
    static bool CanHold(std::string_view displayName);
};
