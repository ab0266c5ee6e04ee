#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/UIBaseWindow.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class Text;
}  // namespace engine

class WeaponItem;

// The seven-day sign-in bonus (window SignPlane). Day N of a cycle unlocks N - 1 days after the
// cycle started; days 1, 3, 4, 5, 6 pay GameConfig::dailyRewardMoney (doubled with a video),
// days 2 and 7 the weapons firstWeapon and finallyWeapon when not owned yet. Every day unlocked
// and not collected is collected at once.
//
// Stored: "Day1Bonus".."Day7Bonus" ("true" / "false") and "day2Time".."day7Time" (unlock times,
// GameUtility::FormatDateTime). Created: missing keys are made with the cycle starting now, and a
// finished cycle (all seven "true") starts again from now. Shown: the tick marks and the days'
// readiness are read from the store and the device clock (not re-read while it stays open). An
// unlock time that cannot be read is a damaged store: that day counts as unlocked now (logged).
//
// A collection writes its days, money, weapon and first weapon in one grouped commit; only when
// it reached the store does the window show the reward notice, play getSound and close.
//
// Content: "Button_Close", "Button_GetReward", "Button_GetDouble", the tick marks "Done_1"..
// "Done_7"; per day (optional) "Day_N" with "Text_Amount", "Image_Weapon", "Lock" and "Glow";
// firstWeapon and finallyWeapon (catalogue display names); getSound (clip); an AudioSource.
class DailyRewardSystem : public UIBaseWindow {
public:
    using DateTime = GameUtility::DateTime;
    static constexpr int kDays = 7;
    static constexpr const char* kCloseButtonName = "Button_Close";
    static constexpr const char* kGetRewardButtonName = "Button_GetReward";
    static constexpr const char* kGetDoubleButtonName = "Button_GetDouble";

    // "Day<N>Bonus" and "day<N>Time".
    static std::string BonusKey(int day);
    static std::string TimeKey(int day);

    engine::AudioClipPtr getSound;
    std::string firstWeapon;
    std::string finallyWeapon;
    engine::Button* getRewardBtn = nullptr;
    engine::Button* getDoubleBtn = nullptr;
    engine::Button* _buttonClose = nullptr;
    engine::AudioSource* _audioSource = nullptr;
    // Index 0 is day 1.
    std::array<engine::GameObject*, kDays> done{};
    std::array<bool, kDays> isRewardCollected{};
    // Index 0 (day 1) is always ready.
    std::array<bool, kDays> isRewardReady{};
    int WholeRewardMonery = 0;
    std::vector<WeaponItem*> WholeRewardWeaponList;

    static inline DateTime currentTime{};
    // Index 0 is day 2's unlock time.
    static inline std::array<DateTime, kDays - 1> dayTime{};

    // Fields: those of UIBaseWindow, getSound, firstWeapon, finallyWeapon (display names the
    // weapon catalogue must have).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;

    void GetBonus(bool isDouble);
    void OnClickCloseBtn();
    void OnClickGetDoubleBtn();

private:
    WeaponItem* Weapon(const std::string& displayName) const;
    void StartCycle(DateTime from);
    void ReadUnlockTimes();
    std::function<void()> RewardCollect();
    void ShowDays();
    void HideSelf();
};
