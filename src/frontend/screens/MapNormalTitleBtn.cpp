/*
 * Drives one entry of the mission map title list: its selected marker, its completion figure and
 * its click. Awake finds the child widgets, hooks the click and works out the text and bar width
 * once from the progress stored for mapName, so nothing in this class redraws them if that
 * progress changes later. A click writes the map choice to ArchiveData and then asks the panel to
 * switch, while SetSelected only toggles the marker.
 */
#include "frontend/screens/MapNormalTitleBtn.h"

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/screens/MapNormalLevelPlane.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/EventTriggerListener.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"

REGISTER_COMPONENT(MapNormalTitleBtn);

void MapNormalTitleBtn::Configure(engine::ConfigReader& r) {
    r.Field("mapName", mapName);
    r.Field("index", index, 0, ArchiveData::kMissionMapCount - 1);
}

void MapNormalTitleBtn::Awake() {
    FindChildren();
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button)
        throw engine::ContentError("mission map title '" + gameObject().name +
                                   "' needs a Button on its object");
    EventTriggerListener::OnClickAddListener(
        button, [this] { OnClickTitleBtn(); }, true);

    const int progress = ArchiveData::GetInstance().GetMapLevel(mapName);
    _completeText->text = CompleteText(progress, GameConfig::eachMapLevelCount);
    engine::Vector2 size = _completeSlider->sizeDelta;
    // The cast makes the whole expression floating point, so no fraction is lost: 7 levels of 20
    // give 7 × 259 / 20 = 90.65.
    size.x = static_cast<float>(progress) * kFullBarWidth / GameConfig::eachMapLevelCount;
    _completeSlider->sizeDelta = size;
}

void MapNormalTitleBtn::FindChildren() {
    // Awake and SetSelected both come through here, so the marker can be set before Awake has run;
    // once it is found, later calls skip the search.
    if (_selectObj) return;
    _selectObj = GameUtility::FindDeepChild<engine::GameObject>(&transform(), kSelectedName);
    _completeText = GameUtility::FindDeepChild<engine::Text>(&transform(), kCompleteTextName);
    _completeSlider = GameUtility::FindDeepChild<engine::RectTransform>(&transform(), kCompleteSliderName);
    if (!_selectObj || !_completeText || !_completeSlider)
        throw engine::ContentError("mission map title '" + gameObject().name + "' needs the children '" +
                                   kSelectedName + "', '" + kCompleteTextName + "' and '" +
                                   kCompleteSliderName + "'");
}

std::string MapNormalTitleBtn::CompleteText(int levelsDone, int levelCount) {
    const double percent = static_cast<double>(levelsDone) / levelCount * 100;
    // Caps progress at or beyond the level count: 21 of 20 still reads "100%", while 7 of 20 falls
    // through and reads "35%".
    if (percent >= 100) return "100%";
    return fmt::format("{:.0f}%", percent);
}

void MapNormalTitleBtn::OnClickTitleBtn() {
    ArchiveData::GetInstance().SetChooseNormalMapName(mapName);
    MapNormalLevelPlane* panel = MapNormalLevelPlane::Instance;
    // The name is stored even when there is no panel or this map is already the selected one; only
    // the switch is skipped then.
    if (panel && panel->_currentMapIndex != index) panel->SelectMap(index);
}

void MapNormalTitleBtn::SetSelected(bool selected) {
    FindChildren();
    _selectObj->SetActive(selected);
}
