#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class WeaponItem;
class WeaponItem_Profile;

// The profile's weapon list: every catalogue weapon that is neither the grenade nor the med-kit
// entry, owned ones first, each with its picture and name.
class ChangeWeaponPlane : public engine::Component {
public:
    std::string entryTemplate = "UIInterface/SelfProfile/WeaponItem_Profile";

    // Fields: entryTemplate.
    void Configure(engine::ConfigReader& reader) override;
    // Takes the weapons from the catalogue, in catalogue order.
    void Awake() override;
    // Sorts owned first and shows one entry per weapon.
    void OnEnable() override;

    const std::vector<WeaponItem*>& Weapons() const { return _weaponList; }

private:
    engine::Transform* _weaponContent = nullptr;
    std::vector<WeaponItem*> _weaponList;
    std::vector<WeaponItem_Profile*> _profileWeaponItemList;
};
