/*
 * Runs a timed challenge on top of the profile, with currentRewardIndex as the in-memory copy of
 * the stored prize. Awake binds the widgets, checks the reward names and fills in a missing period
 * or prize; OnEnable reloads the index, starts the clock routine and draws. An expired Tick and a
 * claim with enough wins both go through StartNewPeriod, which picks the next prize from the owned
 * flags in the character catalogue. An index of -1 finds no character, which both RefreshDisplay
 * and the claim treat as the ticket prize.
 */
#include "frontend/screens/MapTeamLevelPlane.h"

#include <chrono>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/Localization.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/screens/CharacterPlane.h"
#include "frontend/screens/ReceiveRewardPlane.h"
#include "frontend/screens/ScreenWidgets.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "profile/ArchiveData.h"
#include "profile/CharacterManager.h"

REGISTER_COMPONENT(MapTeamLevelPlane);

using screen_widgets::Require;
using screen_widgets::SetShown;

namespace {

constexpr const char* kNotSavedKey = "rewards.notSaved";

ArchiveData& Profile() {
    return ArchiveData::GetInstance();
}

// Pads only values below ten: 5 becomes "05" and 12 stays "12". Tick calls this only while time is
// left, so no negative value reaches it.
std::string TwoDigits(long long v) {
    return (v > 9 ? "" : "0") + std::to_string(v);
}

}  // namespace

void MapTeamLevelPlane::Configure(engine::ConfigReader& r) {
    r.Required("_rewardList", _rewardList);
    r.Required("fallbackPortrait", fallbackPortrait);
}

// Looks the reward up by display name and returns the first match. The pointer leads into the
// catalogue itself, so setting `owned` through it changes the real record. The range check also
// turns the index -1 into null.
CharacterItem* MapTeamLevelPlane::RewardCharacter(int index) const {
    CharacterManager* characters = CharacterManager::Instance;
    if (!characters || index < 0 || index >= static_cast<int>(_rewardList.size())) return nullptr;
    for (CharacterItem& item : characters->characters)
        if (item.displayName == _rewardList[static_cast<size_t>(index)]) return &item;
    return nullptr;
}

// List order decides the prize: the first entry with a record that is not owned is taken. Without
// a catalogue each lookup is null, so the result is -1, just as when all are owned.
int MapTeamLevelPlane::FirstNotOwned() const {
    for (int i = 0; i < static_cast<int>(_rewardList.size()); ++i)
        if (const CharacterItem* item = RewardCharacter(i); item && !item->owned) return i;
    return -1;
}

void MapTeamLevelPlane::Awake() {
    engine::Transform& root = transform();
    _limitTimeTxt = Require<engine::Text>(root, "Text_LimitTime", "text");
    winsTxt = Require<engine::Text>(root, "Text_Wins", "text");
    GetRewardBtn = Require<engine::Button>(root, "Button_GetReward", "button");
    _rewardImg = Require<engine::Image>(root, "Image_Reward", "picture");
    _rewardTicket = Require<engine::GameObject>(root, "RewardTicket", "ticket marker");
    _completeSlider = Require<engine::RectTransform>(root, "Slider_Complete", "progress bar");
    if (CharacterManager* characters = CharacterManager::Instance)
        for (const std::string& name : _rewardList) {
            // An unknown name would otherwise be passed over silently by FirstNotOwned, so it is
            // reported here. The check needs the catalogue and is skipped without one.
            bool found = false;
            for (const CharacterItem& item : characters->characters)
                found = found || item.displayName == name;
            if (!found)
                throw engine::ContentError("wins challenge '" + gameObject().name +
                                           "': no catalogue character '" + name + "' for _rewardList");
        }

    engine::SettingsStore::Group group(engine::SettingsStore::Current());
    // Only missing values are written, so a period or prize already under way is kept. Both writes
    // belong to the same group.
    if (!Profile().HasTeamRewardTimeSet())
        Profile().SetTeamTimeLimit(GameUtility::FormatDateTime(GameUtility::Now() + std::chrono::days(1)));
    if (!Profile().HasWinsRewardSet()) {
        currentRewardIndex = FirstNotOwned();
        Profile().SetTeamWinsRewardIndex(currentRewardIndex);
    }
    group.Commit();
    EventTriggerListener::OnClickAddListener(
        GetRewardBtn, [this] { OnClickGetRewardBtn(); }, true);
}

void MapTeamLevelPlane::OnEnable() {
    // Loaded before the clock starts, because a Tick that finds the period over replaces this
    // index and redraws from it.
    currentRewardIndex = Profile().GetTeamWinsRewardIndex();
    StartRoutine(Clock());
    RefreshDisplay();
}

engine::Routine MapTeamLevelPlane::Clock() {
    while (true) {
        Tick();
        co_await engine::WaitRealSeconds(1);
    }
}

void MapTeamLevelPlane::Tick() {
    currentTime = GameUtility::Now();
    const std::string stored = Profile().GetTeamTimeLimit();
    const auto end = GameUtility::ParseDateTime(stored);
    if (!end)
        engine::Log::Warn("wins challenge: the stored period end \"{}\" cannot be read; it counts as over",
                          stored);
    // An unreadable end is taken as the current time, which leaves 0 seconds and leads into the
    // expired branch below.
    dayTime = end ? *end : currentTime;
    const long long left = std::chrono::duration_cast<std::chrono::seconds>(dayTime - currentTime).count();
    const long long h = left / 3600, m = left / 60 % 60, s = left % 60;
    // The three parts share the sign of `left` or are 0, so this holds exactly when no whole
    // second remains. With 3725 seconds left they are 1, 2 and 5, shown as "01:02:05"; with -5
    // they are 0, 0 and -5, and the period is over.
    if (h <= 0 && m <= 0 && s <= 0) {
        _limitTimeTxt->text = "00:00:00";
        StartNewPeriod();
        RefreshDisplay();
        return;
    }
    _limitTimeTxt->text = TwoDigits(h) + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

// Resets the end time, the wins and the prize together. The prize is chosen from the owned flags
// as they stand now, so a claimed character must be marked owned before this call or it would be
// offered again.
void MapTeamLevelPlane::StartNewPeriod() {
    Profile().SetTeamTimeLimit(GameUtility::FormatDateTime(GameUtility::Now() + std::chrono::days(1)));
    Profile().SetTeamWins(0);
    currentRewardIndex = FirstNotOwned();
    Profile().SetTeamWinsRewardIndex(currentRewardIndex);
    Profile().SetTeamWinsReward(0);
}

void MapTeamLevelPlane::RefreshDisplay() {
    const CharacterItem* prize = RewardCharacter(currentRewardIndex);
    SetShown(_rewardTicket, !prize);
    SetShown(&_rewardImg->gameObject(), prize != nullptr);
    if (prize) {
        // The shop picture is used only if it is named and its ".json" resource exists; otherwise
        // the fallback portrait stands in.
        const bool drawn =
            !prize->shopGunSprite.empty() && engine::Resources::Exists(prize->shopGunSprite + ".json");
        _rewardImg->sprite = drawn ? prize->shopGunSprite : fallbackPortrait;
        ResourceManager::GetInstance().LoadTemplateSprites(_rewardImg->gameObject());
    }
    const int wins = Profile().GetTeamWins();
    winsTxt->text = std::to_string(wins) + "/" + std::to_string(kWinsNeeded);
    // Seven wins of ten give 7 × 224 / 10 = 156.8.
    _completeSlider->sizeDelta.x = static_cast<float>(wins) * kBarWidth / kWinsNeeded;
}

void MapTeamLevelPlane::OnClickGetRewardBtn() {
    CharacterItem* prize = RewardCharacter(currentRewardIndex);
    if (Profile().GetTeamWins() < kWinsNeeded) {
        if (!prize) return;
        // The character screen opens on the prize, for the player to look at.
        if (UIMainController* controller = UIMainController::instance) {
            controller->Push(UIType::CharacterPlane);
            if (CharacterPlane* screen = CharacterPlane::Instance.Get()) screen->SetCurrentItem(prize);
        }
        return;
    }
    // Payment and period reset are grouped, so that the prize is not stored apart from the wins it
    // cost.
    engine::SettingsStore::Group group(engine::SettingsStore::Current());
    if (!prize) {
        // UseTickets takes an amount to spend, so the negative value pays the tickets out.
        Profile().UseTickets(-kTicketPrize);
    } else {
        prize->owned = true;
        if (CharacterManager* characters = CharacterManager::Instance) characters->Save2File(true);
    }
    StartNewPeriod();
    // By now the prize and the new period are already set in memory, so a failed commit does not
    // undo them. The player gets a tip instead of the reward notice, and the display is redrawn
    // for the new period.
    if (!group.Commit()) {
        engine::Log::Error("wins challenge: the prize could not be stored; it is kept for the next write");
        GameUtility::CreateDoMoveTips(engine::Localization::Instance().Text(kNotSavedKey), 2);
        RefreshDisplay();
        return;
    }
    // The notice comes before RefreshDisplay because _rewardImg still holds the claimed
    // character's picture; the redraw may replace it with the next prize's.
    if (prize)
        ReceiveRewardPlane::Show(SignInGiftType::Character, 1, prize->displayName, _rewardImg->sprite);
    else
        ReceiveRewardPlane::Show(SignInGiftType::Ticket, kTicketPrize);
    RefreshDisplay();
    // Updates the countdown to the new period now instead of at the clock's next pass.
    Tick();
}
