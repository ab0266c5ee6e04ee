#pragma once

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class WeaponItem;

// One weapon of the profile's weapon list: its picture and name; a weapon not owned is dimmed.
class WeaponItem_Profile : public engine::Component {
public:
    bool _isOwnedWeapon = false;
    const WeaponItem* _currentItem = nullptr;

    // Finds "Image_Weapon" and "Text_WeaponName".
    void Awake() override;
    void SetItem(const WeaponItem& item);

private:
    void Bind();

    engine::Image* _weaponIconImg = nullptr;
    engine::Text* _weaponNameTxt = nullptr;
};
