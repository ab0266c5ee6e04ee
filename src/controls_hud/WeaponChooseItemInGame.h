#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class FPSPlayer;
class InputControl;
class PlayerWeapons;
class WeaponItem;

// One row of the in-match weapon chooser. When created it finds its parts by child name
// ("Image_Weapon", "Text_WeaponName", "Effect") and the Button on its own object; a missing part
// is skipped where it is used. The player's parts are found through the main camera's look
// component when the row is filled.
//
// A tap on a row that holds an owned weapon takes that weapon into the hand: a grenade being
// held is let go, the rack re-reads ownership, switches to the weapon, the choice is stored as
// the first weapon when the catalogue entry is owned, and the chooser closes.
class WeaponChooseItemInGame : public engine::Component {
public:
    static constexpr const char* kIconName = "Image_Weapon";
    static constexpr const char* kNameName = "Text_WeaponName";
    static constexpr const char* kEffectName = "Effect";

    engine::Ref<engine::Image> _weaponIconImg;
    engine::Ref<engine::Text> _weaponNameTxt;
    engine::Ref<engine::Button> _equipBtn;
    engine::Ref<engine::GameObject> _ownedEffect;
    bool _isOwnedWeapon = false;
    // The catalogue entry shown; catalogue records live as long as the run.
    const WeaponItem* _currentItem = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // Shows `item`: icon (its shop picture), name, and the owned marker when the rack holds it
    // or the catalogue entry is owned.
    void InitInfo(const WeaponItem& item);
    // The row's tap.
    void OnEquipClick();

private:
    void FindPlayer();

    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<InputControl> InputControlComponent;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    int clickListener_ = 0;
};
