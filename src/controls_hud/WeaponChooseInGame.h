#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEventHandlers.h"
#include "match/MatchWeaponChooser.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PlayerWeapons;
class WeaponChooseItemInGame;
class WeaponItem;

// The in-match weapon chooser: a full-screen panel listing the weapons the player can take into
// his hand this match. GameManager::ShowWeaponChooseInGame opens and closes it; the panel fills
// its list on every opening.
//
// Rows come from `itemTemplate` (one WeaponChooseItemInGame each) and are made once, one per
// catalogue entry, the first time the list is filled; afterwards the same rows are reused.
// Choosable entries (not grenade or health entries, and held by the rack at their id) fill the
// first rows in catalogue order, in the grid "GridLayOutGroup"; the other rows are hidden. The
// second grid, "GridLayOutGroup_Unowned", stays empty.
//
// A touch on the panel's own background (the object named as the panel) closes it, and so does
// the back key. While it is open the desktop mouse stays free for choosing (mouse look takes it
// again when it closes).
class WeaponChooseInGame : public engine::Component,
                           public MatchWeaponChooser,
                           public engine::IPointerDownHandler {
public:
    static constexpr const char* kOwnedGrid = "GridLayOutGroup";
    static constexpr const char* kUnownedGrid = "GridLayOutGroup_Unowned";

    // The running match's panel; null when none exists.
    static inline engine::InstanceSlot<WeaponChooseInGame> instance;
    // The touch kit's device back key (Escape on a keyboard).
    static constexpr const char* kBackKeyButton = "Escape";

    // Template path of one row.
    std::string itemTemplate = "UIInterface/hud/WeaponChooseItemInGame";

    engine::Ref<engine::GameObject> _ownedWeaponContent;
    engine::Ref<engine::GameObject> _unownedWeaponContent;
    // The catalogue (the weapon manager's list); null without a weapon manager.
    const std::vector<WeaponItem>* _weaponList = nullptr;
    std::vector<engine::Ref<WeaponChooseItemInGame>> _inGameWeaponItemList;
    std::vector<const WeaponItem*> _ownedWeaponItemList;
    engine::Ref<engine::GameObject> weaponObj;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;

    // Fields: itemTemplate.
    void Configure(engine::ConfigReader& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    void UpdateWeaponListInfos() override;
    // Hides the panel and tells the game manager it is closed.
    void HideChoosePlane();
    void OnPointerDown(engine::PointerEventData& d) override;

private:
    void FindPlayer();
    void MakeRows(size_t count);
};
