#pragma once

#include <string>

#include "engine/core/LazyInstance.h"
#include "frontend/services/AudioSwitch.h"

// The player's profile: one getter and one setter per stored key of the settings store.
//
// Stateless: every getter reads engine::SettingsStore::Current() at the moment of the call and
// every setter writes it at once, so two readers never disagree. Getters never write a default
// back. A value of the wrong type under a key reads as the default. ArchiveData never asks the
// store to flush; the store commits each write itself.
//
// Money and tickets change through UseMoney / UseTickets, which clamp at 0, announce the change
// on the event bus and raise "SavedDataVersion". The plain setters do neither.
//
// Main thread only. Needs a current store (Current() throws std::logic_error otherwise).
class ArchiveData {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    explicit ArchiveData(CreationKey) {}
    ArchiveData(const ArchiveData&) = delete;
    ArchiveData& operator=(const ArchiveData&) = delete;

    // Created on first use, alive for the run.
    static ArchiveData& GetInstance();

    static constexpr const char* kPlayerMoney = "PlayerMoney";
    static constexpr const char* kPlayerTickets = "PlayerTickets";
    static constexpr const char* kKillNum = "KillNum";
    static constexpr const char* kHeadshotNum = "HeadshotNum";
    static constexpr const char* kTeamMode = "TeamMode";
    static constexpr const char* kSoloMode = "SoloMode";
    static constexpr const char* kNormalMapPrefix = "NormalMap";
    static constexpr const char* kUnlockedMapPrefix = "IsCostMapss_";
    static constexpr const char* kFirstWeapon = "FirstWeapon";
    static constexpr const char* kFirstCharacter = "FirstCharacter";
    static constexpr const char* kTryWeaponString = "TryWeaponString";
    static constexpr const char* kChooseType = "ChooseType";
    static constexpr const char* kChooseMapName = "ChooseMapName";
    static constexpr const char* kChooseNormalMapName = "ChooseNormalMapName";
    static constexpr const char* kGrenadeNum = "VostrikGrenadeNum";
    static constexpr const char* kHealthNum = "VostrikHealthNum";
    static constexpr const char* kSensivity = "Sensivity";
    static constexpr const char* kIsMusicOn = AudioSwitch::kMusicKey;
    static constexpr const char* kIsSoundOn = AudioSwitch::kSoundKey;
    static constexpr const char* kIsShootOn = "IsShootOn";
    static constexpr const char* kIsAimOn = "IsAimOn";
    static constexpr const char* kBloodColor = "BloodColor";
    static constexpr const char* kHasCustomButtonSize = "HasCustomButtonSize";
    static constexpr const char* kCustomPrefix = "Custom";
    static constexpr const char* kSelfName = "SelfName";
    static constexpr const char* kSelfHeadIndex = "SelfHeadIndex";
    static constexpr const char* kFirstPlayGame = "FirstPlayGame";
    static constexpr const char* kFirstUpdateWeapon = "FirstUpdateWeapon";
    static constexpr const char* kFirstTimeTicketsSpin = "FirstTimeTicketsSpin";
    static constexpr const char* kHasTicketsSpin = "HasTicketsSpin";
    static constexpr const char* kShowNoBullet = "ShowNoBullet";
    static constexpr const char* kShowNoTime = "ShowNoTime";
    static constexpr const char* kIsRated = "isRated";
    static constexpr const char* kFreeLuckDrawDay = "FreeLuckDrawDay";
    static constexpr const char* kFreeWatchMovieLuckDrawDay = "FreeWatchMovieLuckDrawDay";
    static constexpr const char* kFreeWatchMovieTimes = "FreeWatchMovieTimes";
    static constexpr const char* kRewardTimes = "RewardTimes";
    static constexpr const char* kTeamTimeLimit = "TeamTimeLimit";
    static constexpr const char* kTeamWins = "TeamWins";
    static constexpr const char* kTeamWinsRewardIndex = "TeamWinsRewardIndex";
    static constexpr const char* kTeamWinsReward = "TeamWinsReward";
    static constexpr const char* kSavedDataVersion = "SavedDataVersion";

    static constexpr int kMissionMapCount = 7;
    static constexpr const char* kNoTryWeapon = "null";

    // Key compositions: decimal numbers without separators or leading zeros.
    static std::string NormalMapKey(int mapNumber);
    static std::string UnlockedMapKey(const std::string& mapName);
    static std::string CustomButtonKey(int id, const std::string& valueName);

    // Currencies and statistics.
    int GetPlayerMoney() const;
    void SetPlayerMoney(int value);  // stores 0 for a negative value
    int GetPlayerTickets() const;
    void SetPlayerTickets(int value);  // stores 0 for a negative value
    // Spends `amount` (negative credits): stores the clamped balance, sends "ON_MONEYNUM_CHANGED"
    // with the balance before the change, then raises "SavedDataVersion" by 1. Never refuses.
    void UseMoney(int amount);
    // The same for tickets; "ON_TICKETS_CHANGED" carries no argument.
    void UseTickets(int amount);
    int GetKillNum() const;
    void SetKillNum(int value);
    int GetHeadshotNum() const;
    void SetHeadshotNum(int value);

    // Progress: "TeamMode", "SoloMode" and "NormalMap0".."NormalMap6".
    int GetMapLevel(const std::string& key) const;
    void SetMapLevel(const std::string& key, int value);
    int GetIsUnLockedNum(const std::string& mapName) const;
    void SetIsUnLockedNum(const std::string& mapName, int num);

    // Selection.
    int GetFirstWeaponIndex() const;
    void SetFirstWeaponIndex(int id);
    int GetFirstCharacterIndex() const;
    void SetFirstCharacterIndex(int id);
    std::string GetPlayerTryWeaponName() const;
    void SetPlayerTryWeaponName(const std::string& name);
    int GetChooseType() const;
    void SetChooseType(int value);
    std::string GetChooseMapName() const;
    void SetChooseMapName(const std::string& name);
    std::string GetChooseNormalMapName() const;
    void SetChooseNormalMapName(const std::string& name);

    // Consumables; the setters store 0 for a negative value.
    int GetGrenadeNum() const;
    void SetGrenadeNum(int value);
    int GetHealthNum() const;
    void SetHealthNum(int value);

    // Settings. The on/off getters are true only for a stored value of exactly 1.
    float GetSensivityValue() const;
    void SetSensivityValue(float value);
    bool GetMusicIsOn() const;
    void SetMusicIsOn(bool on);
    bool GetSoundIsOn() const;
    void SetSoundIsOn(bool on);
    bool GetAutoShootIsOn() const;
    void SetAutoShootIsOn(bool on);
    bool GetAutoAimIsOn() const;
    void SetAutoAimIsOn(bool on);
    int GetBloodColor() const;
    void SetBloodColor(int value);
    int GetHasCustomButtonSize() const;
    void SetHasCustomButtonSize();
    float GetCustomButtonSize(int id, const std::string& type) const;
    void SetCustomButtonSize(int id, const std::string& type, float value);

    // Player profile. Without a stored name GetSelfName returns "Player" and a number from 1000
    // to 9998, drawn anew on every call and not stored.
    std::string GetSelfName() const;
    void SetSelfName(const std::string& name);
    int GetSelfHeadSpriteIndex() const;
    void SetSelfHeadSpriteIndex(int index);

    // One-time tips and first-time markers.
    int GetFirstPlayGame() const;
    void SetFirstPlayGame();
    int GetFirstUpdateWeapon() const;
    void SetFirstUpdateWeapon();
    int GetFirstTimeTicketsSpin() const;
    void SetFirstTimeTicketsSpin();
    int GetHasTicketsSpin() const;
    void SetHasTicketsSpin();
    int GetIsShowNoBullet() const;
    void SetIsShowNoBullet(int value);
    int GetIsShowNoTime() const;
    void SetIsShowNoTime(int value);
    int GetIsRateUsFiveStars() const;
    void SetIsRateUsFiveStars(int value);

    // Daily features.
    int GetLastFreeLuckDrawDay() const;
    void SetLastFreeLuckDrawDay(int day);
    int GetLastWatchMovieLuckDrawDay() const;
    void SetLastWatchMovieDrawDay(int day);
    int GetLastWatchMovieTimes() const;
    void SetLastWatchMovieTimes(int times);
    int GetRewardTimes() const;
    void SetRewardTimes(int times);
    bool HasTeamRewardTimeSet() const;
    std::string GetTeamTimeLimit() const;  // "" when absent
    void SetTeamTimeLimit(const std::string& time);
    int GetTeamWins() const;
    void SetTeamWins(int wins);
    int GetTeamWinsRewardIndex() const;
    void SetTeamWinsRewardIndex(int index);
    bool HasWinsRewardSet() const;
    int GetTeamWinsReward() const;
    void SetTeamWinsReward(int value);

    // Versioning.
    int GetLocalSavedVersion() const;
    void SetLocalSavedVersion(int version);

    // Any key, directly.
    std::string GetLocalArchiveData(const std::string& key, const std::string& defaultValue) const;
    int GetLocalArchiveData(const std::string& key, int defaultValue) const;
    float GetLocalArchiveData(const std::string& key, float defaultValue) const;
    void SetLocalArchiveData(const std::string& key, const std::string& value);
    void SetLocalArchiveData(const std::string& key, int value);
    void SetLocalArchiveData(const std::string& key, float value);

private:
    static engine::LazyInstance<ArchiveData> instance;
};
