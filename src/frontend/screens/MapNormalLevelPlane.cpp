/*
 * Keeps the mission titles, the level items and the reward preview in step with one selected map.
 * Awake checks the content and settles the map index; after that, OnEnable and SelectMap both go
 * through Refresh. Refresh sets up the items, and the one at the highest open level calls back
 * into ChooseLevel, which fills in the reward. Update then eases the title list towards the target
 * that Refresh left. The choice is shared with other screens through GameConst's current map name
 * and level.
 */
#include "frontend/screens/MapNormalLevelPlane.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/screens/MapNormalLevelItem.h"
#include "frontend/screens/MapNormalTitleBtn.h"
#include "frontend/services/GameUtility.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"
#include "profile/GameConst.h"

REGISTER_COMPONENT(MapNormalLevelPlane);

void MapNormalLevelPlane::Configure(engine::ConfigReader& r) {
    r.Reference("_levelItemList", _levelItemList);
    r.Reference("_mapNormalContent", _mapNormalContent);
    r.Reference("_ticketRewardObj", _ticketRewardObj);
    r.Field("speedY", speedY);
    // At 0 the list would never move, and below 0 it would move away from its target, so scrolling
    // would not end.
    if (speedY <= 0) r.Fail("speedY", "must be above 0");
}

void MapNormalLevelPlane::Awake() {
    Instance.Set(this);
    const std::string where = "mission panel '" + gameObject().name + "'";
    if (!_levelItemList || !_mapNormalContent || !_ticketRewardObj)
        throw engine::ContentError(where + " needs _levelItemList, _mapNormalContent and _ticketRewardObj");
    _normalTitleList.clear();
    for (int i = 0; i < ArchiveData::kMissionMapCount; ++i) {
        const std::string name = ArchiveData::NormalMapKey(i);
        auto* title = GameUtility::FindDeepChild<MapNormalTitleBtn>(&transform(), name);
        // Index, name and position must agree because the stored choice is matched by mapName
        // while the selection and the scroll target use the index.
        if (!title || title->index != i || title->mapName != name)
            throw engine::ContentError(where + " needs a title '" + name +
                                       "' (a MapNormalTitleBtn with index " + std::to_string(i) +
                                       " and mapName '" + name + "')");
        _normalTitleList.push_back(title);
    }
    _goldRewardTxt = GameUtility::FindDeepChild<engine::Text>(&transform(), kGoldRewardTextName);
    _ticketRewardTxt = GameUtility::FindDeepChild<engine::Text>(&transform(), kTicketRewardTextName);
    if (!_goldRewardTxt || !_ticketRewardTxt)
        throw engine::ContentError(where + " needs the texts '" + kGoldRewardTextName + "' and '" +
                                   kTicketRewardTextName + "'");
    items_.clear();
    // Only direct children are looked at, and those without a MapNormalLevelItem are passed over
    // and do not count.
    for (engine::Transform* child : _levelItemList->Children())
        if (auto* item = child->gameObject().GetComponent<MapNormalLevelItem>()) items_.push_back(item);
    if (items_.size() != static_cast<size_t>(GameConfig::eachMapLevelCount))
        throw engine::ContentError(where + " needs " + std::to_string(GameConfig::eachMapLevelCount) +
                                   " level items under _levelItemList, found " +
                                   std::to_string(items_.size()));

    ArchiveData& archive = ArchiveData::GetInstance();
    const std::string chosen = archive.GetChooseNormalMapName();
    // -1 marks "no title matched" until the check below; no title can have it, since their indices
    // were verified above.
    _currentMapIndex = -1;
    for (const MapNormalTitleBtn* title : _normalTitleList)
        if (title->mapName == chosen) _currentMapIndex = title->index;
    if (_currentMapIndex < 0) {
        if (!chosen.empty())
            engine::Log::Warn("mission panel: the stored mission map '{}' has no title; map 0 is chosen",
                              chosen);
        _currentMapIndex = 0;
        // Refresh takes the map name from the profile, so the fallback is written back there;
        // otherwise the name and the index would mean different maps.
        archive.SetChooseNormalMapName(ArchiveData::NormalMapKey(0));
    }
}

void MapNormalLevelPlane::OnEnable() {
    Refresh();
}

void MapNormalLevelPlane::OnDestroy() {
    Instance.Clear(this);
}

// Only the index is passed on. Refresh reads the name from the profile, so the caller has to store
// the new map name before calling this.
void MapNormalLevelPlane::SelectMap(int index) {
    _currentMapIndex = index;
    Refresh();
}

void MapNormalLevelPlane::Refresh() {
    GameConst::GetInstance().currentMapName = ArchiveData::GetInstance().GetChooseNormalMapName();
    for (MapNormalTitleBtn* title : _normalTitleList) title->SetSelected(title->index == _currentMapIndex);
    // One of these Init calls runs ChooseLevel in the middle of the loop, so currentMapName is set
    // before it.
    for (MapNormalLevelItem* item : items_) item->Init(_currentMapIndex);
    scrollTarget_ = ScrollTargetFor(_currentMapIndex);
    scrolling_ = true;
}

// Map 3 gives 2 × 172 = 344. Map 5 already gives 4 × 172 = 688, so map 6 shares that position
// instead of scrolling on to 860.
float MapNormalLevelPlane::ScrollTargetFor(int index) {
    if (index <= 1) return 0;
    if (index >= ArchiveData::kMissionMapCount - 1) return kLastTitleScroll;
    return static_cast<float>(index - 1) * kTitleSpacing;
}

void MapNormalLevelPlane::Update() {
    if (!scrolling_) return;
    engine::Vector2 at = _mapNormalContent->anchoredPosition;
    // Each step covers only part of the remaining distance, so the tolerance is what ends the
    // movement. The list rests where it is, less than 0.5 from the target.
    if (std::abs(at.y - scrollTarget_) < kScrollTolerance) {
        scrolling_ = false;
        return;
    }
    // At speed 3 a frame of 0.02 s gives 0.06, so a distance of 172 shrinks by about 10.3. A frame
    // of 0.5 s would give 1.5 and overshoot; the cap makes it land on the target.
    const float t = std::min(engine::Time::deltaTime() * speedY, 1.f);
    at.y += (scrollTarget_ - at.y) * t;
    _mapNormalContent->anchoredPosition = at;
}

void MapNormalLevelPlane::ChooseLevel(int id) {
    GameConst::GetInstance().currentNormalMapLevel = id;
    // Every item is told, not just the chosen one, so the previous choice loses its effect.
    for (MapNormalLevelItem* item : items_) item->SetChoose(item->_id == id);
    const int tickets = GameConfig::EachLevelTicketsReward(id);
    // A level without tickets hides the marker; the text is still written, as "x0".
    _ticketRewardObj->SetActive(tickets != 0);
    _ticketRewardTxt->text = "x" + std::to_string(tickets);
    _goldRewardTxt->text = "x" + std::to_string(GameConfig::EachLevelGoldReward(id));
}
