/*
 * Runs the results page from the end of a match to the return to the start scene. OnEnable resets
 * the page and fills the scoreboard, SetGameEndValue counts the match and pays its reward, and the
 * next button leads to the cards, whose prizes are granted on leaving. Rewards are written inside
 * a SettingsStore group and committed before the page moves on. Two flags, isUploadNum and
 * leaving_, keep the payments from repeating within one showing.
 */
#include "match/UIFinish.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/screens/LoadingScenesManager.h"
#include "frontend/services/AnalyticsLogger.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/TaskManager.h"
#include "match/CardPrize.h"
#include "match/GameManager.h"
#include "match/MatchScoreboard.h"
#include "match/MatchScoreboardRow.h"
#include "match/MatchView.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"
#include "profile/GameConst.h"
#include "profile/GamePlayData.h"

REGISTER_COMPONENT(UIFinish);

void UIFinish::Configure(engine::ConfigReader& reader) {
    UIFinishBase::Configure(reader);
    reader.Reference("gotFirstAddCash", gotFirstAddCash);
    reader.Reference("cardsPanel", cardsPanel);
    reader.Reference("cardsEndBtn", cardsEndBtn);
    reader.Reference("killInfoTeamList", killInfoTeamList);
    reader.Reference("killInfoSoloList", killInfoSoloList);
    reader.Reference("team1Text", team1Text);
    reader.Reference("team2Text", team2Text);
    reader.Reference("teamObj", teamObj);
    reader.Reference("soloObj", soloObj);
    reader.Reference("soloMaxText", soloMaxText);
    reader.Reference("soloWinText", soloWinText);
    reader.Reference("cardsList", cardsList);
}

void UIFinish::Awake() {
    UIFinishBase::Awake();
    Wire(cardsEndBtn, *this, &UIFinishBase::OnClickReceiveRewardBtn);
}

// Both flags are cleared here, so each new showing of the page can pay once again.
void UIFinish::OnEnable() {
    isUploadNum = false;
    leaving_ = false;
    Show(resultPanel, true);
    Show(cardsPanel, false);
    // A player who was dead when the match ended may still have the respawn panel open; it is
    // closed so the results stand alone.
    if (engine::GameObject* hud = engine::GameObject::Find(kHudName))
        if (auto* respawn =
                GameUtility::FindDeepChild<engine::GameObject>(&hud->transform(), kRespawnPanelName))
            respawn->SetActive(false);
    FillScoreboard();
}

void UIFinish::FillScoreboard() {
    // The values are matched to MatchScoreboard's fields by position, so this order must follow
    // the struct's declaration.
    MatchScoreboard{killInfoTeamList, killInfoSoloList, team1Text.Get(),   team2Text.Get(),
                    teamObj.Get(),    soloObj.Get(),    soloMaxText.Get(), soloWinText.Get()}
        .Fill();
}

void UIFinish::SetGameEndValue(bool isSuccess) {
    MuteMusic();
    // The task counts, the win, the level, the totals, the money and the version: one payment.
    engine::SettingsStore::Group payment(engine::SettingsStore::Current());
    TaskManager::Count(TaskType::GamePlayCount);
    GameConst& rules = GameConst::GetInstance();
    ArchiveData& archive = ArchiveData::GetInstance();
    // Without a deathmatch to ask, the mode comes from the choice kept in GameConst.
    const bool team = MatchView::IsDeathmatch() ? MatchView::IsTeamMatch() : rules.isTeamMode;
    const char* modeKey = team ? ArchiveData::kTeamMode : ArchiveData::kSoloMode;
    if (team) {
        TaskManager::Count(TaskType::GameTeamPlayCount);
        // Logged before a win raises the level below, so the record carries the level just played.
        AnalyticsLogger::LogLevelRecorded(rules.currentMapName, archive.GetMapLevel(modeKey));
    } else {
        AnalyticsLogger::LogLevelRecorded(rules.currentMapName, archive.GetMapLevel(modeKey));
        TaskManager::Count(TaskType::GameSoloPlayCount);
    }
    if (isSuccess) {
        TaskManager::Count(TaskType::GameWinCount);
        // The saturating add holds the counter at its limit instead of letting it overflow.
        archive.SetTeamWins(engine::math::SaturatingAdd(archive.GetTeamWins(), 1));
        archive.SetMapLevel(modeKey, engine::math::SaturatingAdd(archive.GetMapLevel(modeKey), 1));
    }
    PlayResult(isSuccess);
    ShowTitles(isSuccess);

    const int kills = GameManager::Instance ? GameManager::Instance->killEnemyNum : 0;
    const int headShots = GameManager::Instance ? GameManager::Instance->headShotNum : 0;
    const int winBonus = isSuccess ? GameConfig::teamModeWinReward : 0;
    // Independent of isSuccess: a top killer on the losing side still gets this bonus.
    const int topBonus = MatchView::IsMaxKiller() ? GameConfig::teamModeWinFirstReward : 0;
    // With rates of 10 per kill and 5 per head shot, a win bonus of 100 and a top bonus of 50, 8
    // kills and 3 head shots give 80 + 15 + 100 + 50 = 245.
    reward = GameConfig::eachNormalKillReward * kills + GameConfig::eachNormalHeadShotReward * headShots +
             winBonus + topBonus;
    ShowButton(_nextBtn, isSuccess);
    SetStatTexts(kills, headShots);
    SetText(winAddCash, "+" + std::to_string(winBonus));
    SetText(gotFirstAddCash, "+" + std::to_string(topBonus));

    // A second call in the same showing refreshes the texts but adds neither the totals nor the
    // money again.
    if (!isUploadNum) {
        AddStatTotals(kills, headShots);
        isUploadNum = true;
        // Spending a negative amount pays in: a reward of 245 is passed as -245.
        archive.UseMoney(-reward);
        GamePlayData::AddLocalDataVersion();
    }
    CommitPayment(payment, "the match's results");
    ScheduleCountUp();
}

void UIFinish::OnClickNextBtn() {
    Show(resultPanel, false);
    Show(cardsPanel, true);
}

void UIFinish::OnClickReceiveRewardBtn() {
    // A second click while the start scene loads must not grant the prizes twice.
    if (leaving_) return;
    leaving_ = true;
    {
        // The inner block ends the group before the scene change starts, so the prizes are
        // committed first.
        engine::SettingsStore::Group prizes(engine::SettingsStore::Current());
        for (CardPrize* card : cardsList)
            if (card) card->GetReward();
        GamePlayData::AddLocalDataVersion();
        CommitPayment(prizes, "the card prizes");
    }
    // The flags are set before the load is requested, so they are in place when it begins. Without
    // a LoadingOnces the start scene loads all the same.
    if (LoadingOnces* once = LoadingOnces::Instance) {
        once->isToNextLevel = true;
        once->isShowAdsFromSettlement = true;
    }
    LoadingScenesManager::GetInstance().LoadStartScene();
}
