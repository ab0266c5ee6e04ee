/*
 * Works a match's results page. Awake wires the two buttons, SetGameEndValue computes the reward,
 * fills in the lines and pays, and Update then counts the total up on screen. The money is in the
 * profile before the count starts, so leaving early costs the player nothing. A watched video pays
 * the reward once more and raises the total, which sets the count going again.
 */
#include "StandInResults.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/GameUtility.h"
#include "match/GameController.h"
#include "match/GameManager.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"

REGISTER_COMPONENT(StandInResults);

engine::Text* StandInResults::TextAt(const char* name) const {
    return GameUtility::FindDeepChild<engine::Text>(&gameObject().transform(), name);
}

// A name that is not found is passed over.
void StandInResults::Show(const char* name, bool shown) const {
    if (auto* g = GameUtility::FindDeepChild<engine::GameObject>(&gameObject().transform(), name))
        g->SetActive(shown);
}

void StandInResults::Awake() {
    auto wire = [&](const char* name, auto action) {
        if (auto* b = GameUtility::FindDeepChild<engine::Button>(&gameObject().transform(), name))
            b->onClick.AddListener(action);
    };
    wire("Button_Double", [this] { OnDouble(); });
    wire("Button_End", [this] {
        ended_ = true;
        if (auto* scenes = engine::World::Current().GetSystem<engine::SceneManager>())
            scenes->LoadScene("Start");
    });
}

// Call it once a match, as every call pays and adds to the profile's counts. The template must
// hold all the texts named here. Without a GameManager the kills and headshots count as zero.
void StandInResults::SetGameEndValue(bool success) {
    GameManager* counters = GameManager::Instance;
    GameController* match = GameController::instance;
    const int kills = counters ? counters->killEnemyNum : 0;
    const int heads = counters ? counters->headShotNum : 0;
    const int win = success ? GameConfig::teamModeWinReward : 0;
    // The bonus for the top killer does not depend on `success`: it is paid after a lost match
    // too.
    const int top = match && match->IsMaxKiller() ? GameConfig::teamModeWinFirstReward : 0;
    reward_ =
        kills * GameConfig::eachNormalKillReward + heads * GameConfig::eachNormalHeadShotReward + win + top;
    TextAt("Text_KillNum")->text = "x" + std::to_string(kills);
    TextAt("Text_HeadShotsNum")->text = "x" + std::to_string(heads);
    TextAt("Text_KillAddCash")->text = "+" + std::to_string(kills * GameConfig::eachNormalKillReward);
    TextAt("Text_HeadShotsAddCash")->text =
        "+" + std::to_string(heads * GameConfig::eachNormalHeadShotReward);
    TextAt("Text_WinAddCash")->text = "+" + std::to_string(win);
    TextAt("Text_GotFirstAddCash")->text = "+" + std::to_string(top);
    TextAt("Text_Reward")->text = "x0";
    Show("WinTitle", success);
    Show("LoseTitle", !success);
    ArchiveData& profile = ArchiveData::GetInstance();
    profile.SetKillNum(profile.GetKillNum() + kills);
    profile.SetHeadshotNum(profile.GetHeadshotNum() + heads);
    if (success) {
        profile.SetTeamWins(profile.GetTeamWins() + 1);
        const char* key = GameController::instance && GameController::instance->IsTeamMode
                              ? ArchiveData::kTeamMode
                              : ArchiveData::kSoloMode;
        profile.SetMapLevel(key, profile.GetMapLevel(key) + 1);
    }
    // UseMoney spends, so a negative amount pays in.
    profile.UseMoney(-reward_);
    countFrom_ = engine::Time::timeAsDouble() + 1;
}

// doubled_ is tested again in the callback because the button can be pressed more than once before
// a video reports back: only the first rewarded one pays.
void StandInResults::OnDouble() {
    if (doubled_ || !AdServiceManager::instance) return;
    AdServiceManager::instance->ShowRewardVedio([this](bool rewarded) {
        if (!rewarded || doubled_) return;
        // Pay before doubling reward_: with 120, the first payment was 120 and this one adds 120,
        // matching the new total of 240. The other way round it would add 240.
        ArchiveData::GetInstance().UseMoney(-reward_);
        reward_ *= 2;
        doubled_ = true;
    });
}

void StandInResults::Update() {
    Show("Button_Double",
         !doubled_ && AdServiceManager::instance && AdServiceManager::instance->_rewardedVideoLoaded);
    // Before SetGameEndValue both numbers are 0, so nothing is counted.
    if (engine::Time::timeAsDouble() < countFrom_ || shown_ == reward_) return;
    // At most 50 steps, one a frame: 130 gives ceil(2.6) = 3, so 43 frames reach 129 and the cap
    // makes the last one 130.
    const int step = std::max(1, static_cast<int>(std::ceil(reward_ / 50.0)));
    shown_ = std::min(reward_, shown_ + step);
    TextAt("Text_Reward")->text = "x" + std::to_string(shown_);
}
