/*
 * Lists the catalogue's weapons in a grid with the owned ones first. Awake collects pointers to
 * them once, and each enable sorts those pointers again and refills the entries by position.
 */
#include "frontend/screens/ChangeWeaponPlane.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "frontend/screens/WeaponItem_Profile.h"
#include "frontend/services/GameTemplate.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "profile/WeaponItem.h"
#include "profile/WeaponManager.h"

REGISTER_COMPONENT(ChangeWeaponPlane);

void ChangeWeaponPlane::Configure(engine::ConfigReader& r) {
    r.Field("entryTemplate", entryTemplate);
}

void ChangeWeaponPlane::Awake() {
    _weaponContent = GameUtility::FindDeepChildTransform(&transform(), "GridLayoutGroup_WeaponContent");
    if (!_weaponContent)
        throw engine::ContentError("weapon list '" + gameObject().name +
                                   "' has no GridLayoutGroup_WeaponContent");
    GameTemplate::Load(entryTemplate);
    // Points into the manager's own items, so `owned` is current at each enable; the catalogue
    // must not move or drop its items while this list lives. Without a manager the list stays
    // empty.
    if (WeaponManager* manager = WeaponManager::Instance)
        for (WeaponItem& w : manager->weapons)
            if (!w.isGrenade && !w.isHealth) _weaponList.push_back(&w);
}

void ChangeWeaponPlane::OnEnable() {
    // Stable, so the order within each group is kept: A, B, C, D with B and D owned becomes B, D,
    // A, C. The list stays sorted, so if A is bought later it follows D.
    std::stable_partition(_weaponList.begin(), _weaponList.end(),
                          [](const WeaponItem* w) { return w->owned; });
    const GameTemplate entry = GameTemplate::Load(entryTemplate);
    // The weapon list does not grow after Awake, so entries are made on the first enable and
    // reused afterwards.
    while (_profileWeaponItemList.size() < _weaponList.size()) {
        engine::GameObject* made = entry.Instantiate(_weaponContent);
        made->transform().SetLocalScale(engine::Vector3(1));
        WeaponItem_Profile* item = made->GetComponent<WeaponItem_Profile>();
        if (!item) throw engine::ContentError(entryTemplate + ": the entry has no WeaponItem_Profile");
        _profileWeaponItemList.push_back(item);
    }
    for (size_t i = 0; i < _weaponList.size(); ++i) _profileWeaponItemList[i]->SetItem(*_weaponList[i]);
    ResourceManager::GetInstance().LoadTemplateSprites(gameObject());
}
