#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "frontend/services/GameUtility.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class CharacterItem;

// The wins challenge in the team panel of the map screen: win kWinsNeeded deathmatches within a
// 24-hour period to claim the next reward character not owned yet (10 tickets once all are).
// The results count the wins into "TeamWins"; the period ends at "TeamTimeLimit"
// (GameUtility::FormatDateTime). The state lives only in the profile.
//
// Created: a fresh profile gets its period and its prize. Enabled: the prize and wins are shown
// and the clock runs once a second (at once on showing, so a period that ended while hidden is
// reset at once); at 0 a new period starts, forfeiting unclaimed wins. A period end that cannot
// be read is a damaged store and counts as ended (logged). Claim with enough wins pays the prize
// and starts the next period in one grouped commit, then shows the reward notice; with fewer wins
// and a character prize it opens the character screen.
//
// Content: `_rewardList` (character display names, in order), `fallbackPortrait` (the picture for
// a character without a shop picture); children "Text_LimitTime", "Text_Wins",
// "Button_GetReward", "Image_Reward", "RewardTicket", "Slider_Complete".
class MapTeamLevelPlane : public engine::Component {
public:
    using DateTime = GameUtility::DateTime;
    static constexpr int kWinsNeeded = 10;
    static constexpr int kTicketPrize = 10;
    static constexpr float kBarWidth = 224;

    engine::Text* _limitTimeTxt = nullptr;
    engine::Image* _rewardImg = nullptr;
    engine::GameObject* _rewardTicket = nullptr;
    std::vector<std::string> _rewardList;
    engine::Text* winsTxt = nullptr;
    engine::Button* GetRewardBtn = nullptr;
    engine::RectTransform* _completeSlider = nullptr;
    std::string fallbackPortrait;
    DateTime currentTime{};
    DateTime dayTime{};
    int currentRewardIndex = -1;

    // Fields: _rewardList, fallbackPortrait.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;

    void OnClickGetRewardBtn();
    // The record at `index` of _rewardList; null without a character catalogue.
    CharacterItem* RewardCharacter(int index) const;

private:
    int FirstNotOwned() const;
    void StartNewPeriod();
    void RefreshDisplay();
    void Tick();
    engine::Routine Clock();
};
