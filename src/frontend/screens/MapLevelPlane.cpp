/*
 * Runs the map screen from its creation to the start of a match. Awake resolves the child buttons,
 * attaches their handlers and takes the mode from the profile; OnEnable then schedules Preselect,
 * which settles mode and map. A chosen deathmatch map is not kept here but announced as an event,
 * while the play and unlock handlers read the current map back from GameConst. The mode lives in
 * _currentMode, and whoever changes it must call RefreshModePanels before SelectMap.
 */
#include "frontend/screens/MapLevelPlane.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "frontend/screens/LoadingGame.h"
#include "frontend/screens/MapChooseBtn.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "frontend/windows/UIWindowManager.h"
#include "frontend/windows/UIWindowPanel.h"
#include "profile/ArchiveData.h"
#include "profile/GameConst.h"

REGISTER_COMPONENT(MapLevelPlane);

namespace {

// The team-mode pointer waits for the player to have played this far into the missions.
constexpr int kTeamPointerMissionLevel = 5;

EventManager& Bus() {
    return EventDispatcher::GetInstance().GetEventManagerInstance();
}

// Looks a child up once and throws when it is absent, so the handlers can use the stored pointers
// without null checks. `what` only goes into the error text.
template <class T>
T* FindRequired(engine::Transform& root, const char* name, const char* what) {
    T* found = GameUtility::FindDeepChild<T>(&root, name);
    if (!found)
        throw engine::ContentError("map screen '" + root.gameObject().name + "' has no " + what + " '" +
                                   name + "'");
    return found;
}

// Accepts null because the two tutorial pointers are references that Configure does not insist on.
void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Both conditions must hold: the team mode's stored level is still 0 and the current mission level
// has reached the limit. That level is the zero-based id written by
// MapNormalLevelPlane::ChooseLevel, so id 4 gives false and id 5, shown as level 6, gives true.
bool TeamPointerWanted() {
    return ArchiveData::GetInstance().GetMapLevel(ArchiveData::kTeamMode) == 0 &&
           GameConst::GetInstance().currentNormalMapLevel >= kTeamPointerMissionLevel;
}

}  // namespace

void MapLevelPlane::Configure(engine::ConfigReader& r) {
    UIBaseWindow::Configure(r);
    r.Reference("_mapList", _mapList);
    r.Reference("_modeEffect", _modeEffect);
    r.Reference("_modeChoicePanel", _modeChoicePanel);
    r.Reference("turtoiFirstPlayObj", turtoiFirstPlayObj);
    r.Reference("turtoiTeamModeObj", turtoiTeamModeObj);
    // Half the size is the border between team and solo maps wherever the list is read. With 6
    // buttons, 0 to 2 are team and 3 to 5 solo; an odd count would shift that border, and an empty
    // list would leave FirstMapOf nothing to return.
    if (_mapList.empty() || _mapList.size() % 2 != 0)
        r.Fail("_mapList", "needs the team maps and as many solo maps (an even number of buttons)");
    // RefreshModePanels indexes this list and _modeChoicePanel by mode number, 0 to 2, so a
    // shorter list would be read past its end.
    if (_modeEffect.size() != kModeCount) r.Fail("_modeEffect", "needs 3 entries: missions, team, solo");
    if (_modeChoicePanel.size() != kModeCount)
        r.Fail("_modeChoicePanel", "needs 3 entries: missions, team, solo");
}

void MapLevelPlane::Awake() {
    instance.Set(this);
    _eachMapLevel = GameConfig::eachMapLevelCount;
    engine::Transform& root = transform();
    _playBtn = FindRequired<engine::Button>(root, kPlayButtonName, "button");
    _normalBtn = FindRequired<engine::Button>(root, kNormalButtonName, "button");
    _teamTypeBtn = FindRequired<engine::Button>(root, kTeamButtonName, "button");
    _soloTypeBtn = FindRequired<engine::Button>(root, kSoloButtonName, "button");
    _closeBtn = FindRequired<engine::Button>(root, kCloseButtonName, "button");
    _lockTips = FindRequired<engine::GameObject>(root, kLockTipsName, "unlock panel");
    // Searched below the unlock panel and not from the root, so _lockTips has to be found before
    // these two buttons.
    _unLockMapBtn = FindRequired<engine::Button>(_lockTips->transform(), kUnLockMapButtonName, "button");
    _closeLockMapBtn =
        FindRequired<engine::Button>(_lockTips->transform(), kCloseLockMapButtonName, "button");
    // Checked once here because FindMapBtn and FirstMapOf hand out entries that are used without a
    // null check.
    for (MapChooseBtn* button : _mapList)
        if (!button)
            throw engine::ContentError("map screen '" + gameObject().name +
                                       "': every entry of _mapList needs a MapChooseBtn");

    EventTriggerListener::OnClickAddListener(
        _playBtn, [this] { OnClickPlayBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _normalBtn, [this] { OnClickNormalBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _teamTypeBtn, [this] { OnClickTeamBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _soloTypeBtn, [this] { OnClickSoloBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _closeBtn, [this] { OnClickCloseBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _unLockMapBtn, [this] { OnClickUnLockMapBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        _closeLockMapBtn, [this] { OnClickCloseLockMapBtn(); }, true);

    // A stored value outside 0 to 2, such as 7 or -1, ends up as Solo, so _currentMode is a valid
    // index for the mode lists whatever the profile holds.
    switch (ArchiveData::GetInstance().GetChooseType()) {
        case 0:
            _currentMode = MapMode::Normal;
            break;
        case 1:
            _currentMode = MapMode::Team;
            break;
        default:
            _currentMode = MapMode::Solo;
            break;
    }
}

void MapLevelPlane::OnEnable() {
    SetTutorialPointers();
    // Cancels a preselect still waiting from an earlier enable, so that closing and reopening
    // quickly does not announce a map twice.
    StopRoutine(preselect_);
    // Preselect reads _currentMode when it fires, not now, so a tab pressed during the delay is
    // taken into account.
    preselect_ = Invoke(kPreselectDelay, [this] { Preselect(); });
}

void MapLevelPlane::OnDestroy() {
    instance.Clear(this);
}

void MapLevelPlane::OnWindowEnter() {
    UIBaseWindow::OnWindowEnter();
    SetTutorialPointers();
}

// The two conditions are independent: both pointers, one or neither may show.
void MapLevelPlane::SetTutorialPointers() {
    SetShown(turtoiTeamModeObj, TeamPointerWanted());
    SetShown(turtoiFirstPlayObj, ArchiveData::GetInstance().GetFirstPlayGame() == 0);
}

void MapLevelPlane::Preselect() {
    // Missions need no announcement here: MapNormalLevelPlane restores its own map and level when
    // it is enabled.
    if (_currentMode == MapMode::Normal) {
        _oldChooseMapName = ArchiveData::GetInstance().GetChooseNormalMapName();
        RefreshModePanels();
        return;
    }
    const std::string stored = ArchiveData::GetInstance().GetChooseMapName();
    MapChooseBtn* chosen = nullptr;
    // An empty name just means that nothing is stored, so it goes to the fallback without a
    // warning.
    if (!stored.empty()) {
        int position = 0;
        // With 6 buttons, a stored map at position 2 switches to Team and one at position 3 to
        // Solo, even if the stored mode said otherwise.
        chosen = FindMapBtn(stored, &position);
        // The stored map decides the mode: its own panel must show for its button to hear it.
        if (chosen)
            _currentMode = position >= static_cast<int>(_mapList.size() / 2) ? MapMode::Solo : MapMode::Team;
        else
            engine::Log::Warn("map screen: the stored map '{}' has no button; the mode's first map is chosen",
                              stored);
    }
    // Without a match the mode from the profile or the last tab press stands. `chosen` cannot be
    // null afterwards, since the list is not empty and its entries were checked in Awake.
    if (!chosen) chosen = FirstMapOf(_currentMode);
    RefreshModePanels();
    SelectMap(chosen->mapName());
}

// Any mode other than Solo gets the front entry, Normal included. With 6 buttons the solo half
// starts at 6 / 2 = 3.
MapChooseBtn* MapLevelPlane::FirstMapOf(MapMode mode) const {
    return mode == MapMode::Solo ? _mapList[_mapList.size() / 2] : _mapList.front();
}

// The first button with the name wins if two share it. `position` may be null and is left
// untouched when nothing matches, so test the returned pointer before using it.
MapChooseBtn* MapLevelPlane::FindMapBtn(const std::string& mapName, int* position) const {
    for (size_t i = 0; i < _mapList.size(); ++i)
        if (_mapList[i]->mapName() == mapName) {
            if (position) *position = static_cast<int>(i);
            return _mapList[i];
        }
    return nullptr;
}

void MapLevelPlane::SelectMap(const std::string& mapName) {
    Bus().TriggerEvent(EventStringEnum::OnSelectedMapChanged, mapName);
}

void MapLevelPlane::RefreshModePanels() {
    const int mode = static_cast<int>(_currentMode);
    // The MapMode values double as list positions, so reordering the enum means reordering the
    // content lists too.
    for (int i = 0; i < kModeCount; ++i) {
        SetShown(_modeEffect[static_cast<size_t>(i)], i == mode);
        SetShown(_modeChoicePanel[static_cast<size_t>(i)], i == mode);
    }
}

// Unlike the other two tabs, this one announces no deathmatch map.
void MapLevelPlane::OnClickNormalBtn() {
    _currentMode = MapMode::Normal;
    RefreshModePanels();
    ArchiveData::GetInstance().SetChooseType(static_cast<int>(MapMode::Normal));
}

void MapLevelPlane::OnClickTeamBtn() {
    // Moves the hint from the team tab to the play button. Nothing is stored, so the next
    // SetTutorialPointers sets both pointers from the profile again.
    if (TeamPointerWanted()) {
        SetShown(turtoiTeamModeObj, false);
        SetShown(turtoiFirstPlayObj, true);
    }
    _currentMode = MapMode::Team;
    RefreshModePanels();
    // Pressing the tab goes back to the first team map, even when Team was already the mode and
    // another map was chosen.
    SelectMap(FirstMapOf(MapMode::Team)->mapName());
    ArchiveData::GetInstance().SetChooseType(static_cast<int>(MapMode::Team));
}

void MapLevelPlane::OnClickSoloBtn() {
    _currentMode = MapMode::Solo;
    RefreshModePanels();
    // As with the team tab, the panel is already showing at this point and an earlier solo choice
    // is replaced by the first map of that half.
    SelectMap(FirstMapOf(MapMode::Solo)->mapName());
    ArchiveData::GetInstance().SetChooseType(static_cast<int>(MapMode::Solo));
}

void MapLevelPlane::ShowLockTips() {
    SetShown(_lockTips, true);
}

void MapLevelPlane::OnClickUnLockMapBtn() {
    // Taken at the moment of the press and copied into the callback, so the reward goes to this
    // map even if the current map changes while the video runs.
    _buyMapName = GameConst::GetInstance().currentMapName;
    AdServiceManager* ads = AdServiceManager::instance;
    // With no ad service the press does nothing and the unlock panel stays open.
    if (!ads) return;
    // The callback may run after this screen is destroyed, so it holds a reference that it can
    // test instead of a bare `this`.
    engine::Ref<MapLevelPlane> self(this);
    ads->ShowRewardVedio([self, mapName = _buyMapName](bool rewarded) {
        if (!rewarded) return;
        // The player watched it: the map opens even if the screen went away meanwhile.
        if (MapLevelPlane* plane = self.Get()) SetShown(plane->_lockTips, false);
        // Stored before the event goes out, so a listener that reads the profile already finds the
        // map unlocked.
        ArchiveData::GetInstance().SetIsUnLockedNum(mapName, 1);
        Bus().TriggerEvent(EventStringEnum::OnUnlockMapByMoney);
    });
}

void MapLevelPlane::OnClickCloseLockMapBtn() {
    SetShown(_lockTips, false);
}

void MapLevelPlane::OnClickPlayBtn() {
    GameConst& game = GameConst::GetInstance();
    const std::string sceneName = game.GetSceneName();
    if (sceneName.empty()) return;
    // Read the result by its use: a deathmatch map goes on only when CheckIsLocked returns true.
    // Missions skip this test.
    if (_currentMode != MapMode::Normal && !game.CheckIsLocked(game.currentMapIndex)) return;
    ArchiveData& archive = ArchiveData::GetInstance();
    // Reached only after both refusals above, so a press that starts nothing does not use up the
    // first play.
    if (archive.GetFirstPlayGame() == 0) {
        archive.SetFirstPlayGame();
        SetShown(turtoiFirstPlayObj, false);
    }
    UIWindowManager& windows = UIWindowManager::GetInstance();
    if (UIMainController* controller = UIMainController::instance) {
        controller->Push(UIType::Loading);
    } else if (UIBaseWindow* shown = windows.GetWindow(UIType::Loading)) {
        // Outside the menu's stacks (a tool, a test scene): shown as it is.
        if (shown->uiWindowPanel) shown->uiWindowPanel->gameObject().SetActive(true);
        // No controller pushes the window on this path, so its enable step is called by hand.
        shown->OnWindowEnable();
    }
    // The cast gives null both when there is no window and when its root is another type, so one
    // check covers both. The window is shown before LoadScene is called.
    auto* loading = dynamic_cast<LoadingGame*>(windows.GetWindow(UIType::Loading));
    if (!loading) throw engine::ContentError("the Loading window's template needs a LoadingGame on its root");
    loading->LoadScene(sceneName);
}

void MapLevelPlane::OnClickCloseBtn() {
    UIMainController* controller = UIMainController::instance;
    // Pop acts on the controller's current window, so it is used only when that is this one;
    // otherwise another window would be closed.
    if (controller && controller->GetCurrentUIType() == selfUIType)
        controller->Pop();
    else
        HideSelf();
}

void MapLevelPlane::HideSelf() {
    // Closed as the framework would, so the closing animation still plays.
    OnWindwoDisable();
}
