#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class WeaponItem;

// One weapon of the shop's grid. Its children, found when it is created: "Effect" (shown now),
// "UpgradeMax", "Text_Name", "Image_Weapon", "UpdateTip" (an upgrade the money covers),
// "LockTip"; the Button on its own object. A missing one is broken content.
class ShopWeaponScript : public engine::Component {
public:
    engine::GameObject* _effect = nullptr;
    engine::GameObject* _upgradeMax = nullptr;
    engine::Text* _weaponName = nullptr;
    engine::Image* _weaponImg = nullptr;
    engine::GameObject* _updateTip = nullptr;
    engine::GameObject* _lockTip = nullptr;
    engine::Button* _weaponBtn = nullptr;
    int currentId = 0;
    bool _onlyOnce = false;

    void Awake() override;

    // Shows `item` at shop position `position` (the object takes the weapon's display name, so
    // scripts find it by that name). `selected`: it is the weapon shown. `money`: the balance the
    // upgrade marker compares with. `onPress` is attached on the first call only.
    void Init(const WeaponItem& item, int position, bool selected, int money,
              const std::function<void(int)>& onPress);
};
