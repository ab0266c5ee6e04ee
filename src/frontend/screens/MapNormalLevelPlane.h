#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

class MapNormalTitleBtn;
class MapNormalLevelItem;

// The mission panel of the map screen: the seven mission maps as a scrolling list of titles, the
// 20 levels of the selected map, and the reward of the chosen level.
//
// Created: the selected map is the title named by the stored "ChooseNormalMapName" (map 0, stored
// as "NormalMap0", when it is empty or names no title). Enabled, and whenever the selected map
// changes: GameConst's current map becomes "ChooseNormalMapName", only the selected title shows
// its marker, every level item is set up for the map (the highest open level chooses itself)
// and the list scrolls towards the selected title: its content's height goes to 0 for maps 0
// and 1, (map - 1) × 172 for maps 2 to 5 and 688 for map 6, closing in each frame by frame time
// × `speedY` of the distance until it is within 0.5.
//
// Content: `_levelItemList` (the object whose children are the level items, in any order; each
// item carries its level number), `_mapNormalContent` (the scrolled list of titles),
// `_ticketRewardObj` (the ticket reward marker), `speedY`; the children "NormalMap0" ..
// "NormalMap6" (the titles), "Text_GoldReward" and "Text_TicketReward". Missing ones are broken
// content (engine::ContentError).
class MapNormalLevelPlane : public engine::Component {
public:
    static constexpr const char* kGoldRewardTextName = "Text_GoldReward";
    static constexpr const char* kTicketRewardTextName = "Text_TicketReward";
    static constexpr float kTitleSpacing = 172;
    static constexpr float kLastTitleScroll = 688;
    static constexpr float kScrollTolerance = 0.5f;

    static inline engine::InstanceSlot<MapNormalLevelPlane> Instance;

    std::vector<MapNormalTitleBtn*> _normalTitleList;
    engine::Transform* _levelItemList = nullptr;
    engine::RectTransform* _mapNormalContent = nullptr;
    engine::Text* _goldRewardTxt = nullptr;
    engine::GameObject* _ticketRewardObj = nullptr;
    engine::Text* _ticketRewardTxt = nullptr;
    int _currentMapIndex = 0;
    float speedY = 3;

    // Fields: _levelItemList, _mapNormalContent, _ticketRewardObj (object paths), speedY.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    // Moves the title list while it is scrolling.
    void Update() override;

    // Selects mission map `index` (0..6) and refreshes the panel for it.
    void SelectMap(int index);
    // Chooses level `id` of the selected map: GameConst's current level, the items' choice
    // effects and the reward preview.
    void ChooseLevel(int id);

    // The height the title list scrolls to for mission map `index`.
    static float ScrollTargetFor(int index);
    bool IsScrolling() const { return scrolling_; }
    const std::vector<MapNormalLevelItem*>& levelItems() const { return items_; }

private:
    void Refresh();

    std::vector<MapNormalLevelItem*> items_;
    float scrollTarget_ = 0;
    bool scrolling_ = false;
};
