/*
 * Keeps one map button in step with the chosen map and with whether that map is open. A click
 * changes nothing directly: it sends the map's name over the event bus, and each listening button,
 * this one included, compares it with its own name and sets its marker. Awake checks the
 * configured map against the map table and finds the widgets that the later steps use. Listening
 * lasts from OnEnable to OnDisable, and the lock state is read afresh on each enable and each
 * unlock announcement, so changes made while the button was hidden are picked up.
 */
#include "frontend/screens/MapChooseBtn.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/screens/MapLevelPlane.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/EventTriggerListener.h"
#include "profile/GameConst.h"
#include "profile/MapTable.h"

REGISTER_COMPONENT(MapChooseBtn);

namespace {

EventManager& Bus() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

// The map's name as players read it.
std::string MapTitleKey(const std::string& mapName) {
    // A map named "Harbor" gives "mapscreen.map.Harbor".
    return "mapscreen.map." + mapName;
}

}  // namespace

void MapChooseBtn::Configure(engine::ConfigReader& r) {
    r.Field("mapIndex", mapIndex);
    r.Field("_mapName", _mapName);
    r.Reference("lockedImg", lockedImg);
}

void MapChooseBtn::Awake() {
    const std::string where = "map button '" + gameObject().name + "'";
    const MapRecord* map = MapTable::Instance().FindDeathmatch(mapIndex);
    // The number drives the lock check and the name drives the events, so both must belong to one
    // record. Otherwise the button would select one map and test the lock of another.
    if (!map || map->name != _mapName)
        throw engine::ContentError(where + ": map number " + std::to_string(mapIndex) + " and name '" +
                                   _mapName + "' are not a deathmatch map of " + MapTable::kFile);
    button_ = gameObject().GetComponent<engine::Button>();
    _selectedImg = GameUtility::FindDeepChild<engine::GameObject>(&transform(), kSelectedImageName);
    if (!button_ || !_selectedImg || !lockedImg)
        throw engine::ContentError(where + " needs a Button, a child '" + kSelectedImageName +
                                   "' and a lockedImg");
    // Searched inside the lock image, hence after the check above. It may stay null, which
    // RefreshLock allows for.
    unlockText_ = GameUtility::FindDeepChild<engine::Text>(&lockedImg->transform(), kUnlockTextName);
    EventTriggerListener::OnClickAddListener(
        button_, [this] { OnClickMapBtn(); }, true);
}

void MapChooseBtn::OnEnable() {
    RegisterEvent();
    RefreshLock();
}

void MapChooseBtn::OnDisable() {
    UnRegisterEvent();
}

void MapChooseBtn::RegisterEvent() {
    // Makes a repeated call harmless; without the flag the button could be added to the bus twice
    // and handle each event twice.
    if (registered_) return;
    Bus().AddEventListener(EventStringEnum::OnSelectedMapChanged, this, &MapChooseBtn::OnSelectedMapChanged);
    Bus().AddEventListener(EventStringEnum::OnUnlockMapByMoney, this, &MapChooseBtn::OnUnlockMapByCost);
    registered_ = true;
}

void MapChooseBtn::UnRegisterEvent() {
    if (!registered_) return;
    Bus().RemoveEventListener(EventStringEnum::OnSelectedMapChanged, this,
                              &MapChooseBtn::OnSelectedMapChanged);
    Bus().RemoveEventListener(EventStringEnum::OnUnlockMapByMoney, this, &MapChooseBtn::OnUnlockMapByCost);
    registered_ = false;
}

void MapChooseBtn::OnClickMapBtn() {
    Bus().TriggerEvent(EventStringEnum::OnSelectedMapChanged, _mapName);
}

void MapChooseBtn::OnSelectedMapChanged(const std::string& mapName) {
    if (mapName != _mapName) {
        SetSelected(false);
        return;
    }
    GameConst& game = GameConst::GetInstance();
    // Stored before the lock test, so a closed map is remembered as well. OnUnlockMapByCost relies
    // on this to select the map once it has been opened.
    game.currentMapName = _mapName;
    if (game.CheckIsLocked(mapIndex)) {
        SetSelected(true);
    } else {
        SetSelected(false);
        if (MapLevelPlane* plane = MapLevelPlane::instance) plane->ShowLockTips();
    }
}

void MapChooseBtn::OnUnlockMapByCost() {
    // Has to run first, because the test below reads the _isLocked value it sets.
    RefreshLock();
    // The map just opened is the one the player had chosen: it is now chosen for real.
    if (_isLocked && GameConst::GetInstance().currentMapName == _mapName) SetSelected(true);
}

void MapChooseBtn::RefreshLock() {
    _isLocked = GameConst::GetInstance().CheckIsLocked(mapIndex);
    lockedImg->SetActive(!_isLocked);
    // The hint matters only while the map is closed, and only if the lock image has a text.
    if (_isLocked || !unlockText_) return;
    const MapRecord* map = MapTable::Instance().FindDeathmatch(mapIndex);
    const engine::Localization& texts = engine::Localization::Instance();
    // The detailed hint needs both a map to play first and a title for it in the texts. With
    // unlockLevels 5 and unlockMap "Harbor" it is formatted from 5 and Harbor's title; if either
    // part is absent, the video hint is shown.
    if (map && !map->unlockMap.empty() && texts.Has(MapTitleKey(map->unlockMap)))
        unlockText_->text =
            texts.Format("mapscreen.unlockHint", map->unlockLevels, texts.Text(MapTitleKey(map->unlockMap)));
    else
        unlockText_->text = texts.Text("mapscreen.unlockByVideo");
}

void MapChooseBtn::SetSelected(bool selected) {
    _isSelected = selected;
    _selectedImg->SetActive(selected);
}
