/*
 * Fills the mission results panel and pays what the mission earned. SetGameEndValue takes the
 * level from GameConst and the counters from GameManager, sets the texts and buttons, and writes
 * the earnings inside one settings group that it commits at the end. It then leaves the visible
 * count-up to UIFinishBase. The buttons pay nothing: they set flags on LoadingOnces where needed
 * and change the scene.
 */
#include "match/UIFinishNormal.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/screens/LoadingScenesManager.h"
#include "frontend/services/TaskManager.h"
#include "match/GameManager.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"
#include "profile/GameConst.h"
#include "profile/GamePlayData.h"

REGISTER_COMPONENT(UIFinishNormal);

void UIFinishNormal::Configure(engine::ConfigReader& reader) {
    UIFinishBase::Configure(reader);
    reader.Reference("ticketsObj", ticketsObj);
    reader.Reference("ticketsAddNum", ticketsAddNum);
    reader.Reference("_reloadBtn", _reloadBtn);
}

void UIFinishNormal::Awake() {
    UIFinishBase::Awake();
    // Wire takes only handlers declared in UIFinishBase, so the retry button gets its own listener
    // with the same lookup at click time.
    if (engine::Button* b = _reloadBtn.Get()) {
        engine::Ref<UIFinishNormal> self(this);
        b->onClick.AddListener([self] {
            if (UIFinishNormal* p = self.Get()) p->OnClickReloadBtn();
        });
    }
}

void UIFinishNormal::SetGameEndValue(bool isSuccess) {
    MuteMusic();
    // The task counts, the totals, the money, the tickets and the version: one payment.
    engine::SettingsStore::Group payment(engine::SettingsStore::Current());
    // The group above has to be open before this first count, so that the task counts are saved or
    // dropped together with the money.
    TaskManager::Count(TaskType::GamePlayCount);
    if (isSuccess) TaskManager::Count(TaskType::GameWinCount);
    PlayResult(isSuccess);
    ShowTitles(isSuccess);

    const int level = GameConst::GetInstance().currentNormalMapLevel;
    // Without a GameManager both counters are 0, and a win then pays the level's gold alone.
    const int kills = GameManager::Instance ? GameManager::Instance->killEnemyNum : 0;
    const int headShots = GameManager::Instance ? GameManager::Instance->headShotNum : 0;
    const int gold = isSuccess ? GameConfig::EachLevelGoldReward(level) : 0;
    // With 10 kills, 3 head shots and a level worth 500 gold, a win gives 500 + 300 + 500 = 1300
    // and a loss 800, with "+0" on the win line.
    reward =
        GameConfig::eachNormalKillReward * kills + GameConfig::eachNormalHeadShotReward * headShots + gold;
    // Next and retry exclude each other: a win offers only the first, a loss only the second.
    ShowButton(_nextBtn, isSuccess);
    ShowButton(_reloadBtn, !isSuccess);
    SetStatTexts(kills, headShots);
    SetText(winAddCash, "+" + std::to_string(gold));

    tickets = GameConfig::EachLevelTicketsReward(level);
    Show(ticketsObj, tickets >= 1);
    SetText(ticketsAddNum, "x" + std::to_string(tickets));

    // Guards the stored totals, money and tickets, so a second call on the same panel does not pay
    // them again.
    if (!isUploadNum) {
        AddStatTotals(kills, headShots);
        isUploadNum = true;
        ArchiveData& archive = ArchiveData::GetInstance();
        // Negative amounts add to the balance, for the money as for the tickets below.
        archive.UseMoney(-reward);
        if (tickets >= 1) archive.UseTickets(-tickets);
        GamePlayData::AddLocalDataVersion();
    }
    CommitPayment(payment, "the mission's results");
    ScheduleCountUp();
}

void UIFinishNormal::OnClickNextBtn() {
    GamePlayData::AddLocalDataVersion();
    // The flags are set before the scene load starts, so they are in place for whatever runs
    // afterwards. Without a LoadingOnces the menu still loads, just without these requests.
    if (LoadingOnces* once = LoadingOnces::Instance) {
        once->isToNextLevel = true;
        once->isShowAdsFromSettlement = true;
    }
    LoadingScenesManager::GetInstance().LoadStartScene();
}

void UIFinishNormal::OnClickReceiveRewardBtn() {
    GamePlayData::AddLocalDataVersion();
    if (LoadingOnces* once = LoadingOnces::Instance) once->isShowAdsFromSettlement = true;
    LoadingScenesManager::GetInstance().LoadStartScene();
}

void UIFinishNormal::OnClickReloadBtn() {
    // Replays the current scene directly, without raising the data version or asking for an ad.
    LoadingScenesManager::GetInstance().ReloadNowScene();
}
