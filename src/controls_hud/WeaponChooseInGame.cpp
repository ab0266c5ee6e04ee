/*
 * Fills a reusable pool of rows from the weapon catalogue. UpdateWeaponListInfos filters the
 * catalogue into `_ownedWeaponItemList`, tops up `_inGameWeaponItemList` through MakeRows, then
 * pairs both lists by index and leaves the spare rows hidden. The grids are found in Awake, while
 * the player's rack is looked for again whenever its reference is empty. The back key, a
 * background touch and a row's tap all close the panel through HideChoosePlane.
 */
#include "controls_hud/WeaponChooseInGame.h"

#include <algorithm>

#include "combat/PlayerWeapons.h"
#include "controls_hud/HudSprites.h"
#include "controls_hud/WeaponChooseItemInGame.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchKit.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "frontend/services/GameTemplate.h"
#include "match/GameManager.h"
#include "profile/WeaponManager.h"

using namespace engine;

REGISTER_COMPONENT(WeaponChooseInGame);

namespace {
// Searches depth first: a child's whole subtree is tried before its next sibling, so with
// duplicate names the first in that order wins. The root's own name is not tested.
GameObject* FindDescendant(const GameObject& root, const std::string& name) {
    for (Transform* child : root.transform().Children()) {
        if (child->gameObject().name == name) return &child->gameObject();
        if (GameObject* found = FindDescendant(child->gameObject(), name)) return found;
    }
    return nullptr;
}
}  // namespace

void WeaponChooseInGame::Configure(ConfigReader& r) {
    r.Field("itemTemplate", itemTemplate);
    // MakeRows loads this path, so an empty one is reported while the configuration is read, not
    // when rows are first needed.
    if (itemTemplate.empty()) r.Fail("itemTemplate", "the chooser needs the template of its rows");
}

void WeaponChooseInGame::Awake() {
    instance.Set(this);
    _ownedWeaponContent = FindDescendant(gameObject(), kOwnedGrid);
    _unownedWeaponContent = FindDescendant(gameObject(), kUnownedGrid);
    if (!_ownedWeaponContent)
        Log::Warn("weapon chooser '{}' has no child '{}'; it lists nothing", gameObject().name, kOwnedGrid);
    // Rows already laid out in the panel count as made.
    if (GameObject* grid = _ownedWeaponContent.Get())
        for (WeaponChooseItemInGame* row : grid->GetComponentsInChildren<WeaponChooseItemInGame>(true))
            _inGameWeaponItemList.emplace_back(row);
    HudSprites::DrawTree(gameObject());
    // The player may not be there yet; UpdateWeaponListInfos tries again while the rack is
    // missing.
    FindPlayer();
}

void WeaponChooseInGame::OnEnable() {
    // Rows are clicked with the mouse: the pointer stays free while the chooser shows.
    if (TouchKit* kit = TouchKit::Current()) kit->HoldPointerFree(this);
}

void WeaponChooseInGame::OnDisable() {
    // Gives back the hold taken in OnEnable under the same key, `this`. HideChoosePlane gets here
    // by deactivating the object.
    if (TouchKit* kit = TouchKit::Current()) kit->ReleasePointerHold(this);
}

void WeaponChooseInGame::Update() {
    // The back key closes the chooser before it does anything else.
    TouchKit* kit = TouchKit::Current();
    if (kit && kit->GetButtonDown(kBackKeyButton)) HideChoosePlane();
}

void WeaponChooseInGame::OnDestroy() {
    instance.Clear(this);
}

void WeaponChooseInGame::FindPlayer() {
    Camera* cam = Camera::main();
    // A main camera without a FirstPersonLook is not taken for the player's, and the references
    // stay as they were.
    if (!cam || !cam->gameObject().GetComponent<FirstPersonLook>()) return;
    PlayerWeapons* rack = cam->gameObject().GetComponentInChildren<PlayerWeapons>(true);
    PlayerWeaponsComponent = rack;
    weaponObj = rack ? &rack->gameObject() : nullptr;
}

void WeaponChooseInGame::MakeRows(size_t count) {
    GameObject* grid = _ownedWeaponContent.Get();
    // Returning here also avoids loading the template when there is nothing to make.
    if (!grid || count == 0) return;
    const GameTemplate row = GameTemplate::Load(itemTemplate);
    for (size_t i = 0; i < count; ++i) {
        GameObject* g = row.Instantiate(&grid->transform());
        HudSprites::DrawTree(*g);
        Transform& t = g->transform();
        // Clears any scale, offset or turn the new row has relative to the grid.
        t.SetLocalScale(Vector3(1));
        t.SetLocalPosition(Vector3(0));
        t.SetLocalRotation(Quaternion(1, 0, 0, 0));
        auto* item = g->GetComponent<WeaponChooseItemInGame>();
        if (!item) throw ContentError(itemTemplate + ".json: a chooser row needs a WeaponChooseItemInGame");
        _inGameWeaponItemList.emplace_back(item);
    }
}

void WeaponChooseInGame::UpdateWeaponListInfos() {
    if (!PlayerWeaponsComponent) FindPlayer();
    _weaponList = WeaponManager::Instance ? &WeaponManager::Instance->weapons : nullptr;
    // Emptied before the check below, so that without a catalogue no pointers to earlier entries
    // remain.
    _ownedWeaponItemList.clear();
    if (!_weaponList) return;
    // Without a rack no entry qualifies, and all rows end up hidden.
    PlayerWeapons* rack = PlayerWeaponsComponent.Get();
    for (const WeaponItem& item : *_weaponList) {
        if (item.isGrenade || item.isHealth) continue;
        // An id beyond the rack's slots is never choosable.
        if (rack && rack->HaveWeapon(item.id)) _ownedWeaponItemList.push_back(&item);
    }

    // Rows destroyed since the last filling leave empty references. They must go before the count
    // below and before the loop that dereferences each row.
    std::erase_if(_inGameWeaponItemList, [](const Ref<WeaponChooseItemInGame>& r) { return !r; });
    // The pool is sized by the whole catalogue, not by the owned entries, so weapons gained later
    // need no new rows. With 12 entries and 3 live rows, 9 are made.
    if (_inGameWeaponItemList.size() < _weaponList->size())
        MakeRows(_weaponList->size() - _inGameWeaponItemList.size());

    GameObject* grid = _ownedWeaponContent.Get();
    // Hiding all rows first means a shorter list leaves none of the previous entries showing.
    for (auto& row : _inGameWeaponItemList) row->gameObject().SetActive(false);
    // Without a grid MakeRows adds nothing, so there may be fewer rows than entries; the smaller
    // count keeps both indexes in range.
    const size_t shown = std::min(_ownedWeaponItemList.size(), _inGameWeaponItemList.size());
    for (size_t i = 0; i < shown; ++i) {
        WeaponChooseItemInGame* row = _inGameWeaponItemList[i].Get();
        if (grid) row->transform().SetParent(&grid->transform(), false);
        row->gameObject().SetActive(true);
        row->InitInfo(*_ownedWeaponItemList[i]);
    }
}

void WeaponChooseInGame::HideChoosePlane() {
    // The panel hides itself first, so it closes even when there is no game manager to tell.
    gameObject().SetActive(false);
    if (GameManager::Instance) GameManager::Instance->ShowWeaponChooseInGame(false);
}

void WeaponChooseInGame::OnPointerDown(PointerEventData& d) {
    GameObject* touched = d.pointerCurrentRaycast.Get();
    // The test is by name, so a touch on a row or other child named differently leaves the panel
    // open, as does a touch that hit nothing.
    if (touched && touched->name == gameObject().name) HideChoosePlane();
}
