/*
 * Runs the sign-in calendar from flags and unlock times kept as text in the settings store. Awake
 * creates missing keys or restarts a finished cycle, and has to come first because OnEnable reads
 * those keys into isRewardCollected, isRewardReady and dayTime. GetBonus then works from these
 * arrays rather than from the clock: it marks the open days, gathers their rewards in the
 * WholeReward members and lets RewardCollect pay them. The notice comes back as a function, so
 * that it can wait until the commit has succeeded.
 */
#include "frontend/screens/DailyRewardSystem.h"

#include <optional>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/sdk/Localization.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/screens/MapChoosePlane.h"
#include "frontend/screens/ReceiveRewardPlane.h"
#include "frontend/screens/ScreenWidgets.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/EventTriggerListener.h"
#include "frontend/windows/UIMainController.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"
#include "profile/WeaponManager.h"

REGISTER_COMPONENT(DailyRewardSystem);

using screen_widgets::Require;
using screen_widgets::SetShown;

namespace {

constexpr const char* kCollectedKey = "rewards.sign.collected";
constexpr const char* kNotSavedKey = "rewards.notSaved";
constexpr float kToastSeconds = 2;

// The money of day N (1..7), 0 for the two weapon days.
int DayMoney(int day) {
    // The reward table has no slots for the weapon days, so the index shifts after day 2: day 1
    // uses entry 0, day 3 entry 1 and day 6 entry 4. `day` must be within 1..7, as the default
    // branch subtracts 2 without a check.
    switch (day) {
        case 1:
            return GameConfig::dailyRewardMoney[0];
        case 2:
        case 7:
            return 0;
        default:
            return GameConfig::dailyRewardMoney[static_cast<size_t>(day - 2)];
    }
}

engine::SettingsStore& Store() {
    return engine::SettingsStore::Current();
}

bool IsTrue(int day) {
    // Only the exact text "true" counts as collected; a missing key or other text means the day is
    // still open.
    return Store().GetString(DailyRewardSystem::BonusKey(day), "false") == "true";
}

}  // namespace

std::string DailyRewardSystem::BonusKey(int day) {
    return "Day" + std::to_string(day) + "Bonus";
}

// Starts with a small d, unlike BonusKey. Both spellings are storage keys, so changing one would
// cut players off from the values already saved under it.
std::string DailyRewardSystem::TimeKey(int day) {
    return "day" + std::to_string(day) + "Time";
}

void DailyRewardSystem::Configure(engine::ConfigReader& r) {
    UIBaseWindow::Configure(r);
    engine::AudioClipLibrary::Field(r, "getSound", getSound);
    r.Required("firstWeapon", firstWeapon);
    r.Required("finallyWeapon", finallyWeapon);
}

WeaponItem* DailyRewardSystem::Weapon(const std::string& displayName) const {
    WeaponManager* weapons = WeaponManager::Instance;
    return weapons ? weapons->FindByName(displayName) : nullptr;
}

void DailyRewardSystem::Awake() {
    engine::Transform& root = transform();
    _buttonClose = Require<engine::Button>(root, kCloseButtonName, "button");
    getRewardBtn = Require<engine::Button>(root, kGetRewardButtonName, "button");
    getDoubleBtn = Require<engine::Button>(root, kGetDoubleButtonName, "button");
    for (int day = 1; day <= kDays; ++day)
        done[static_cast<size_t>(day - 1)] =
            Require<engine::GameObject>(root, "Done_" + std::to_string(day), "tick mark");
    _audioSource = gameObject().GetComponent<engine::AudioSource>();
    // The names can only be checked against a catalogue. Without one, Weapon returns null and the
    // weapon days simply have nothing to pay.
    if (WeaponManager::Instance)
        for (const std::string* name : {&firstWeapon, &finallyWeapon})
            if (!Weapon(*name))
                throw engine::ContentError("window '" + gameObject().name + "': no catalogue weapon named '" +
                                           *name + "'");

    currentTime = GameUtility::Now();
    {
        // The block ends this group before StartCycle below opens its own.
        engine::SettingsStore::Group group(Store());
        if (!Store().HasKey(BonusKey(1))) Store().SetString(BonusKey(1), "false");
        // An unlock time is written only along with a missing flag, so opening the window again
        // does not push the running cycle back. Made on Monday at 09:00, day 2 opens on Tuesday at
        // 09:00 and day 7 on Sunday at 09:00.
        for (int day = 2; day <= kDays; ++day)
            if (!Store().HasKey(BonusKey(day))) {
                Store().SetString(BonusKey(day), "false");
                Store().SetString(TimeKey(day),
                                  GameUtility::FormatDateTime(currentTime + std::chrono::days(day - 1)));
            }
        group.Commit();
    }
    bool allCollected = true;
    for (int day = 1; day <= kDays; ++day) allCollected = allCollected && IsTrue(day);
    if (allCollected) {
        currentTime = GameUtility::Now();
        StartCycle(currentTime);
        ReadUnlockTimes();
        // The arrays must match the new cycle. Clearing isRewardReady matters most, since OnEnable
        // only ever turns its entries on.
        isRewardCollected.fill(false);
        isRewardReady.fill(false);
        for (engine::GameObject* mark : done) SetShown(mark, false);
    }

    // Day pictures and amounts come from the catalogue and the game's reward table.
    for (int day = 1; day <= kDays; ++day) {
        engine::Transform* cell = GameUtility::FindDeepChildTransform(&root, "Day_" + std::to_string(day));
        if (!cell) continue;
        // Null for money days, and for weapon days when there is no catalogue. The amount then
        // falls back to DayMoney, which gives "0" for days 2 and 7, and the picture stays as
        // authored.
        WeaponItem* weapon = day == 2 ? Weapon(firstWeapon) : day == 7 ? Weapon(finallyWeapon) : nullptr;
        if (auto* amount = GameUtility::FindDeepChild<engine::Text>(cell, "Text_Amount"))
            amount->text = weapon ? weapon->displayName : std::to_string(DayMoney(day));
        if (auto* picture = GameUtility::FindDeepChild<engine::Image>(cell, "Image_Weapon");
            picture && weapon) {
            picture->sprite = weapon->shopGunSprite;
            ResourceManager::GetInstance().LoadTemplateSprites(picture->gameObject());
        }
    }

    EventTriggerListener::OnClickAddListener(
        _buttonClose, [this] { OnClickCloseBtn(); }, true);
    EventTriggerListener::OnClickAddListener(
        getRewardBtn, [this] { GetBonus(false); }, false);
    EventTriggerListener::OnClickAddListener(
        getDoubleBtn, [this] { OnClickGetDoubleBtn(); }, true);
}

// Clears the seven flags and writes the six unlock times in one group, so that cleared flags are
// not stored beside the old times. Day 1 has no time because it is open from the start.
void DailyRewardSystem::StartCycle(DateTime from) {
    engine::SettingsStore::Group group(Store());
    for (int day = 1; day <= kDays; ++day) Store().SetString(BonusKey(day), "false");
    for (int day = 2; day <= kDays; ++day)
        Store().SetString(TimeKey(day), GameUtility::FormatDateTime(from + std::chrono::days(day - 1)));
    if (!group.Commit()) engine::Log::Error("sign-in: the new cycle could not be stored yet");
}

void DailyRewardSystem::ReadUnlockTimes() {
    for (int day = 2; day <= kDays; ++day) {
        const std::string stored = Store().GetString(TimeKey(day));
        const std::optional<DateTime> at = GameUtility::ParseDateTime(stored);
        if (!at)
            engine::Log::Warn("sign-in: the stored '{}' \"{}\" cannot be read; day {} counts as unlocked now",
                              TimeKey(day), stored, day);
        // Day 2 goes to index 0 and day 7 to index 5. An unreadable time becomes the current one,
        // which OnEnable then finds already reached because it reads the clock afterwards.
        dayTime[static_cast<size_t>(day - 2)] = at ? *at : GameUtility::Now();
    }
}

void DailyRewardSystem::OnEnable() {
    for (int day = 1; day <= kDays; ++day) {
        const bool collected = IsTrue(day);
        isRewardCollected[static_cast<size_t>(day - 1)] = collected;
        SetShown(done[static_cast<size_t>(day - 1)], collected);
    }
    isRewardReady[0] = true;
    ReadUnlockTimes();
    currentTime = GameUtility::Now();
    for (int day = 2; day <= kDays; ++day) {
        const size_t i = static_cast<size_t>(day - 1);
        // A day once found ready stays ready for the life of this object, even if the device clock
        // is set back later.
        if (isRewardCollected[i] || isRewardReady[i]) continue;
        // dayTime lies one place behind the other arrays: day 4 has i = 3 and its time is
        // dayTime[2]. The exact moment of unlocking already counts.
        if (currentTime >= dayTime[i - 1]) {
            isRewardReady[i] = true;
            SetShown(done[i], false);
        }
    }
    ShowDays();
}

void DailyRewardSystem::ShowDays() {
    for (int day = 1; day <= kDays; ++day) {
        const size_t i = static_cast<size_t>(day - 1);
        engine::Transform* cell =
            GameUtility::FindDeepChildTransform(&transform(), "Day_" + std::to_string(day));
        if (!cell) continue;
        // Each day is in one of three states: locked shows the lock, ready shows the glow, and
        // collected shows neither, leaving the tick mark to speak for it.
        SetShown(GameUtility::FindDeepChild<engine::GameObject>(cell, "Lock"),
                 !isRewardCollected[i] && !isRewardReady[i]);
        SetShown(GameUtility::FindDeepChild<engine::GameObject>(cell, "Glow"),
                 !isRewardCollected[i] && isRewardReady[i]);
    }
}

// The totals are members and still hold the previous collection, so they are cleared first. The
// group opens before the first flag is written, which keeps the flags and the payment in the same
// commit.
void DailyRewardSystem::GetBonus(bool isDouble) {
    WholeRewardWeaponList.clear();
    WholeRewardMonery = 0;
    engine::SettingsStore::Group group(Store());
    for (int day = 1; day <= kDays; ++day) {
        const size_t i = static_cast<size_t>(day - 1);
        if (isRewardCollected[i] || !(day == 1 || isRewardReady[i])) continue;
        Store().SetString(BonusKey(day), "true");
        isRewardCollected[i] = true;
        SetShown(done[i], true);
        if (day == 2 || day == 7) {
            WeaponItem* weapon = Weapon(day == 2 ? firstWeapon : finallyWeapon);
            // A weapon that is owned or not in the catalogue adds nothing, yet its day has already
            // been marked as collected above.
            if (weapon && !weapon->owned) WholeRewardWeaponList.push_back(weapon);
        } else {
            // Doubling applies to money only. If days 1 to 3 are open, the sum is entries 0 and 1
            // of the table, each doubled after a video, plus one firstWeapon.
            WholeRewardMonery += DayMoney(day) * (isDouble ? 2 : 1);
        }
    }
    if (WholeRewardMonery == 0 && WholeRewardWeaponList.empty()) {
        // Days with nothing left to pay (a weapon already owned) are still collected.
        if (!group.Commit()) engine::Log::Error("sign-in: collected days could not be stored yet");
        ShowDays();
        GameUtility::CreateDoMoveTips(engine::Localization::Instance().Text(kCollectedKey), kToastSeconds);
        return;
    }
    // Has to run before the commit, because it writes the money and weapons that belong to this
    // group.
    const std::function<void()> notice = RewardCollect();
    ShowDays();
    if (!group.Commit()) {
        // Kept in memory and written again with the next change: the player loses nothing, but
        // is not told it was paid until it is.
        engine::Log::Error("sign-in: the collection could not be stored; it is kept for the next write");
        GameUtility::CreateDoMoveTips(engine::Localization::Instance().Text(kNotSavedKey), kToastSeconds);
        return;
    }
    // Empty when RewardCollect refused to pay; the window then stays open without sound or notice.
    if (!notice) return;
    notice();
    if (_audioSource && getSound) _audioSource->PlayOneShot(getSound);
    OnClickCloseBtn();
}

// Pays what GetBonus gathered (inside its group); gives how to show it, or nothing when it
// cannot be shown.
std::function<void()> DailyRewardSystem::RewardCollect() {
    ArchiveData& profile = ArchiveData::GetInstance();
    // GetBonus adds at most one weapon each for days 2 and 7, so a longer list means that rule was
    // broken.
    if (WholeRewardWeaponList.size() > 2) {
        engine::Log::Error("Error Happend");
        return nullptr;
    }
    if (!WholeRewardWeaponList.empty()) {
        for (WeaponItem* weapon : WholeRewardWeaponList) {
            weapon->owned = true;
            weapon->stars = 1;
        }
        // The later day wins: when both weapons are collected together, the one from day 7 is
        // announced and becomes the first weapon. Money paid at the same time is added but not
        // mentioned in the notice.
        WeaponItem* shown = WholeRewardWeaponList.back();
        // UseMoney spends its argument, so a negative amount pays: -300 adds 300.
        if (WholeRewardMonery > 0) profile.UseMoney(-WholeRewardMonery);
        profile.SetFirstWeaponIndex(shown->id);
        if (WeaponManager* weapons = WeaponManager::Instance) weapons->Save2File(true);
        // Captures copies of the name and picture, so the notice does not depend on the weapon
        // record when it is called later.
        return [name = shown->displayName, picture = shown->shopGunSprite] {
            ReceiveRewardPlane::Show(SignInGiftType::Gun, 1, name, picture);
        };
    }
    // Reached only with money to pay, since GetBonus returns early when there is neither money nor
    // a weapon.
    profile.UseMoney(-WholeRewardMonery);
    return [money = WholeRewardMonery] { ReceiveRewardPlane::Show(SignInGiftType::Coin, money); };
}

void DailyRewardSystem::OnClickGetDoubleBtn() {
    AdServiceManager* ads = AdServiceManager::instance;
    if (!ads || !ads->_rewardedVideoLoaded) {
        GameUtility::CreateDoMoveTips(engine::Localization::Instance().Text(MapChoosePlane::kAdsNoFillKey),
                                      kToastSeconds);
        return;
    }
    // If the window is gone when the video ends, nothing is collected. The days keep their "false"
    // flags in the store and can be collected the next time the window opens.
    engine::Ref<DailyRewardSystem> self(this);
    ads->ShowRewardVedio([self](bool rewarded) {
        if (!rewarded) return;
        if (DailyRewardSystem* window = self.Get()) window->GetBonus(true);
    });
}

void DailyRewardSystem::OnClickCloseBtn() {
    UIMainController* controller = UIMainController::instance;
    // Pop closes the controller's current window, so it is called only when that is this one;
    // otherwise the window hides itself.
    if (controller && controller->GetCurrentUIType() == selfUIType)
        controller->Pop();
    else
        HideSelf();
}

void DailyRewardSystem::HideSelf() {
    OnWindwoDisable();
}
