#pragma once

#include <vector>

#include "match/UIFinishBase.h"

class CardPrize;
class MatchScoreboardRow;

// The deathmatch results panel (template UIInterface/hud/UIFinish): the result page with the
// reward breakdown and the final scoreboard, then, after a win, the card prize page.
//
// Enabled: the payment flag is cleared, the result page shows (not the cards), the HUD's respawn
// panel is hidden and the scoreboard is filled as the in-match one (MatchScoreboard). SetGameEndValue
// (once, right after) counts the daily tasks and the analytics, on a win the stored wins and the
// mode's level, computes and pays the reward (kills x 50 + head shots x 100 + 1000 for a win +
// 2000 for the top killer, won or lost) with the match's kills and head shots, and starts the
// count-up 5 s later. Next (shown only after a win) opens the cards; either end button pays the
// flipped cards and returns to the menu. Reads GameManager::Instance for the match's counters
// (0 without one).
class UIFinish : public UIFinishBase {
public:
    // The HUD's respawn panel (anywhere under the HUD's root), hidden when the results open.
    static constexpr const char* kHudName = "GameHUD";
    static constexpr const char* kRespawnPanelName = "RevivalPlane";

    // Configuration.
    engine::Ref<engine::Text> gotFirstAddCash;
    engine::Ref<engine::GameObject> cardsPanel;
    // The card page's own end button (same handler as the result page's).
    engine::Ref<engine::Button> cardsEndBtn;
    // The scoreboard's rows (the HUD's scoreboard rows).
    std::vector<MatchScoreboardRow*> killInfoTeamList;
    std::vector<MatchScoreboardRow*> killInfoSoloList;
    engine::Ref<engine::Text> team1Text;
    engine::Ref<engine::Text> team2Text;
    engine::Ref<engine::GameObject> teamObj;
    engine::Ref<engine::GameObject> soloObj;
    engine::Ref<engine::Text> soloMaxText;
    engine::Ref<engine::Text> soloWinText;
    std::vector<CardPrize*> cardsList;

    // Content fields: those of UIFinishBase, plus gotFirstAddCash, cardsPanel, cardsEndBtn,
    // the scoreboard parts (killInfoTeamList and killInfoSoloList as lists of row paths) and
    // cardsList (paths of objects carrying a CardPrize).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;

    void SetGameEndValue(bool isSuccess) override;
    // Result page to card page.
    void OnClickNextBtn() override;
    // Pays the flipped cards, then back to the menu; a second press before the scene changes
    // does nothing.
    void OnClickReceiveRewardBtn() override;

    // The scoreboard again from the running deathmatch (also done when enabled).
    void FillScoreboard();

private:
    bool leaving_ = false;
};
