#pragma once

// The in-match weapon chooser panel, as GameManager opens it: the panel's component (on
// GameManager::weaponChooseInGame) fills its list of owned weapons again each time it opens.
class MatchWeaponChooser {
public:
    virtual ~MatchWeaponChooser() = default;
    virtual void UpdateWeaponListInfos() = 0;
};
