/*
 * Reads and writes the player's profile as single values in the current settings store, with
 * nothing cached in between. Each getter supplies the default that stands for a fresh profile, so
 * the defaults here define the starting state. Spending goes one step further than the plain
 * setters: it stores the clamped balance, sends an event and then raises the data version through
 * GamePlayData. Other setters leave the version alone, so a caller that wants it raised must do
 * that itself.
 */
#include "profile/ArchiveData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "engine/core/Random.h"
#include "engine/storage/SettingsStore.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"
#include "profile/GamePlayData.h"

namespace {

// Looked up on every call and not kept, so the profile follows whichever store is current.
engine::SettingsStore& Store() {
    return engine::SettingsStore::Current();
}

int ClampAtZero(int value) {
    return std::max(value, 0);
}

// Balance minus amount without wrapping: a huge credit saturates instead of turning negative.
int Subtract(int balance, int amount) {
    // Widened before subtracting, because the difference may not fit an int. Balance 100 and
    // amount -2147483648 give 2147483748, stored as 2147483647. Overspending passes through as a
    // negative, 50 - 80 = -30, and the setter turns it into 0.
    const int64_t result = static_cast<int64_t>(balance) - amount;
    return static_cast<int>(std::clamp<int64_t>(result, INT_MIN, INT_MAX));
}

}  // namespace

// CreationKey is private and its constructor explicit, so code outside the class cannot build a
// second instance even though the ArchiveData constructor is public.
engine::LazyInstance<ArchiveData> ArchiveData::instance{
    [] { return std::make_unique<ArchiveData>(CreationKey{}); }};

ArchiveData& ArchiveData::GetInstance() {
    return instance.Get();
}

// Map 3 gives "NormalMap3". The number is not checked against kMissionMapCount.
std::string ArchiveData::NormalMapKey(int mapNumber) {
    return kNormalMapPrefix + std::to_string(mapNumber);
}

// The prefix is part of the saved data: changing its spelling would make stored unlocks read as 0.
std::string ArchiveData::UnlockedMapKey(const std::string& mapName) {
    return kUnlockedMapPrefix + mapName;
}

// No separator stands between the number and the name, so a value name must not begin with a
// digit: id 1 with "2x" and id 12 with "x" both give "Custom12x".
std::string ArchiveData::CustomButtonKey(int id, const std::string& valueName) {
    return kCustomPrefix + std::to_string(id) + valueName;
}

int ArchiveData::GetPlayerMoney() const {
    return Store().GetInt(kPlayerMoney, 0);
}
void ArchiveData::SetPlayerMoney(int value) {
    Store().SetInt(kPlayerMoney, ClampAtZero(value));
}
int ArchiveData::GetPlayerTickets() const {
    return Store().GetInt(kPlayerTickets, 0);
}
void ArchiveData::SetPlayerTickets(int value) {
    Store().SetInt(kPlayerTickets, ClampAtZero(value));
}

void ArchiveData::UseMoney(int amount) {
    // Read before the write, since the event needs the old balance. With 100 stored, UseMoney(30)
    // stores 70 and sends 100; UseMoney(150) stores 0; UseMoney(-50) stores 150.
    const int before = GetPlayerMoney();
    SetPlayerMoney(Subtract(before, amount));
    // The money counters count from `before` to the stored balance, so the store is written first.
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(EventStringEnum::OnMoneyNumChanged,
                                                                          before);
    // Raised last, so listeners of the event run while the version still has its old value.
    GamePlayData::AddLocalDataVersion();
}

void ArchiveData::UseTickets(int amount) {
    // The old balance is not kept, because the tickets event carries none; listeners have to read
    // the new one from the store.
    SetPlayerTickets(Subtract(GetPlayerTickets(), amount));
    EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(
        EventStringEnum::OnTicketsNumChanged);
    GamePlayData::AddLocalDataVersion();
}

int ArchiveData::GetKillNum() const {
    return Store().GetInt(kKillNum, 0);
}
// Stored as given, without the clamp the currencies have.
void ArchiveData::SetKillNum(int value) {
    Store().SetInt(kKillNum, value);
}
int ArchiveData::GetHeadshotNum() const {
    return Store().GetInt(kHeadshotNum, 0);
}
void ArchiveData::SetHeadshotNum(int value) {
    Store().SetInt(kHeadshotNum, value);
}

// Takes the complete key, such as kTeamMode or the result of NormalMapKey, whereas the unlock
// methods below take a bare map name and build the key themselves.
int ArchiveData::GetMapLevel(const std::string& key) const {
    return Store().GetInt(key, 0);
}
void ArchiveData::SetMapLevel(const std::string& key, int value) {
    Store().SetInt(key, value);
}
int ArchiveData::GetIsUnLockedNum(const std::string& mapName) const {
    return Store().GetInt(UnlockedMapKey(mapName), 0);
}
void ArchiveData::SetIsUnLockedNum(const std::string& mapName, int num) {
    Store().SetInt(UnlockedMapKey(mapName), num);
}

int ArchiveData::GetFirstWeaponIndex() const {
    // A profile without a stored choice starts with weapon index 4, not 0.
    return Store().GetInt(kFirstWeapon, 4);
}
void ArchiveData::SetFirstWeaponIndex(int id) {
    Store().SetInt(kFirstWeapon, id);
}
int ArchiveData::GetFirstCharacterIndex() const {
    return Store().GetInt(kFirstCharacter, 0);
}
void ArchiveData::SetFirstCharacterIndex(int id) {
    Store().SetInt(kFirstCharacter, id);
}
// An absent choice reads as the text "null", so compare with kNoTryWeapon and not with an empty
// string. Storing kNoTryWeapon clears the choice.
std::string ArchiveData::GetPlayerTryWeaponName() const {
    return Store().GetString(kTryWeaponString, kNoTryWeapon);
}
void ArchiveData::SetPlayerTryWeaponName(const std::string& name) {
    Store().SetString(kTryWeaponString, name);
}
int ArchiveData::GetChooseType() const {
    return Store().GetInt(kChooseType, 0);
}
void ArchiveData::SetChooseType(int value) {
    Store().SetInt(kChooseType, value);
}
std::string ArchiveData::GetChooseMapName() const {
    return Store().GetString(kChooseMapName, "");
}
void ArchiveData::SetChooseMapName(const std::string& name) {
    Store().SetString(kChooseMapName, name);
}
std::string ArchiveData::GetChooseNormalMapName() const {
    return Store().GetString(kChooseNormalMapName, "");
}
void ArchiveData::SetChooseNormalMapName(const std::string& name) {
    Store().SetString(kChooseNormalMapName, name);
}

int ArchiveData::GetGrenadeNum() const {
    // A fresh profile owns one grenade; a stored 0 means they are used up and stays 0.
    return Store().GetInt(kGrenadeNum, 1);
}
void ArchiveData::SetGrenadeNum(int value) {
    Store().SetInt(kGrenadeNum, ClampAtZero(value));
}
int ArchiveData::GetHealthNum() const {
    // One to start with, as for grenades.
    return Store().GetInt(kHealthNum, 1);
}
void ArchiveData::SetHealthNum(int value) {
    Store().SetInt(kHealthNum, ClampAtZero(value));
}

float ArchiveData::GetSensivityValue() const {
    return Store().GetFloat(kSensivity, 0.6f);
}
void ArchiveData::SetSensivityValue(float value) {
    Store().SetFloat(kSensivity, value);
}
bool ArchiveData::GetMusicIsOn() const {
    // AudioSwitch holds the rule for reading the switch, and its key constants are the ones the
    // setters here write, so both sides stay on the same key.
    return AudioSwitch::IsOn(Store(), kIsMusicOn);
}
void ArchiveData::SetMusicIsOn(bool on) {
    Store().SetInt(kIsMusicOn, on ? 1 : 0);
}
bool ArchiveData::GetSoundIsOn() const {
    return AudioSwitch::IsOn(Store(), kIsSoundOn);
}
void ArchiveData::SetSoundIsOn(bool on) {
    Store().SetInt(kIsSoundOn, on ? 1 : 0);
}
bool ArchiveData::GetAutoShootIsOn() const {
    // On until the player turns it off, because the default is 1.
    return Store().GetInt(kIsShootOn, 1) == 1;
}
void ArchiveData::SetAutoShootIsOn(bool on) {
    Store().SetInt(kIsShootOn, on ? 1 : 0);
}
bool ArchiveData::GetAutoAimIsOn() const {
    // Also on by default.
    return Store().GetInt(kIsAimOn, 1) == 1;
}
void ArchiveData::SetAutoAimIsOn(bool on) {
    Store().SetInt(kIsAimOn, on ? 1 : 0);
}
int ArchiveData::GetBloodColor() const {
    return Store().GetInt(kBloodColor, 0);
}
void ArchiveData::SetBloodColor(int value) {
    Store().SetInt(kBloodColor, value);
}
int ArchiveData::GetHasCustomButtonSize() const {
    return Store().GetInt(kHasCustomButtonSize, 0);
}
// Takes no value: the marker can be set here but not taken back.
void ArchiveData::SetHasCustomButtonSize() {
    Store().SetInt(kHasCustomButtonSize, 1);
}
float ArchiveData::GetCustomButtonSize(int id, const std::string& type) const {
    // 0 is also what an unsaved size reads as, so it cannot by itself tell a missing value from a
    // stored 0.
    return Store().GetFloat(CustomButtonKey(id, type), 0.f);
}
void ArchiveData::SetCustomButtonSize(int id, const std::string& type, float value) {
    Store().SetFloat(CustomButtonKey(id, type), value);
}

std::string ArchiveData::GetSelfName() const {
    // The store has no type query: a text under the key reads the same with any two defaults,
    // while an absent key or another type gives each default back.
    const std::string first = Store().GetString(kSelfName, "a");
    // With nothing stored the two reads give "a" and "b", which differ, so a placeholder is made.
    // A stored "a" reads "a" twice and is returned, and so is a stored empty name.
    if (first == Store().GetString(kSelfName, "b")) return first;
    // The upper bound is exclusive. A caller that needs the same placeholder twice must keep or
    // store it.
    return "Player" + std::to_string(engine::Random::Range(1000, 9999));
}
void ArchiveData::SetSelfName(const std::string& name) {
    Store().SetString(kSelfName, name);
}
int ArchiveData::GetSelfHeadSpriteIndex() const {
    // -1 means no icon was stored, since 0 can be a real index.
    return Store().GetInt(kSelfHeadIndex, -1);
}
void ArchiveData::SetSelfHeadSpriteIndex(int index) {
    Store().SetInt(kSelfHeadIndex, index);
}

// This marker and the three after it read 0 until their setter runs and 1 afterwards; setting one
// again changes nothing.
int ArchiveData::GetFirstPlayGame() const {
    return Store().GetInt(kFirstPlayGame, 0);
}
void ArchiveData::SetFirstPlayGame() {
    Store().SetInt(kFirstPlayGame, 1);
}
int ArchiveData::GetFirstUpdateWeapon() const {
    return Store().GetInt(kFirstUpdateWeapon, 0);
}
void ArchiveData::SetFirstUpdateWeapon() {
    Store().SetInt(kFirstUpdateWeapon, 1);
}
int ArchiveData::GetFirstTimeTicketsSpin() const {
    return Store().GetInt(kFirstTimeTicketsSpin, 0);
}
void ArchiveData::SetFirstTimeTicketsSpin() {
    Store().SetInt(kFirstTimeTicketsSpin, 1);
}
int ArchiveData::GetHasTicketsSpin() const {
    return Store().GetInt(kHasTicketsSpin, 0);
}
void ArchiveData::SetHasTicketsSpin() {
    Store().SetInt(kHasTicketsSpin, 1);
}
int ArchiveData::GetIsShowNoBullet() const {
    return Store().GetInt(kShowNoBullet, 0);
}
// Unlike the markers above, this and the next two setters take a value, so they can be put back to
// 0.
void ArchiveData::SetIsShowNoBullet(int value) {
    Store().SetInt(kShowNoBullet, value);
}
int ArchiveData::GetIsShowNoTime() const {
    return Store().GetInt(kShowNoTime, 0);
}
void ArchiveData::SetIsShowNoTime(int value) {
    Store().SetInt(kShowNoTime, value);
}
int ArchiveData::GetIsRateUsFiveStars() const {
    return Store().GetInt(kIsRated, 0);
}
void ArchiveData::SetIsRateUsFiveStars(int value) {
    Store().SetInt(kIsRated, value);
}

int ArchiveData::GetLastFreeLuckDrawDay() const {
    // -1 keeps an absent record apart from day 0, so a comparison with any non-negative day number
    // fails until a draw is stored.
    return Store().GetInt(kFreeLuckDrawDay, -1);
}
void ArchiveData::SetLastFreeLuckDrawDay(int day) {
    Store().SetInt(kFreeLuckDrawDay, day);
}
int ArchiveData::GetLastWatchMovieLuckDrawDay() const {
    return Store().GetInt(kFreeWatchMovieLuckDrawDay, -1);
}
void ArchiveData::SetLastWatchMovieDrawDay(int day) {
    Store().SetInt(kFreeWatchMovieLuckDrawDay, day);
}
int ArchiveData::GetLastWatchMovieTimes() const {
    // Reads 3, not 0, until a count is stored.
    return Store().GetInt(kFreeWatchMovieTimes, 3);
}
void ArchiveData::SetLastWatchMovieTimes(int times) {
    Store().SetInt(kFreeWatchMovieTimes, times);
}
int ArchiveData::GetRewardTimes() const {
    return Store().GetInt(kRewardTimes, 0);
}
void ArchiveData::SetRewardTimes(int times) {
    Store().SetInt(kRewardTimes, times);
}
// Tests the key itself, because GetTeamTimeLimit returns the same empty text for an absent key and
// a stored empty one.
bool ArchiveData::HasTeamRewardTimeSet() const {
    return Store().HasKey(kTeamTimeLimit);
}
std::string ArchiveData::GetTeamTimeLimit() const {
    return Store().GetString(kTeamTimeLimit, "");
}
void ArchiveData::SetTeamTimeLimit(const std::string& time) {
    Store().SetString(kTeamTimeLimit, time);
}
int ArchiveData::GetTeamWins() const {
    return Store().GetInt(kTeamWins, 0);
}
void ArchiveData::SetTeamWins(int wins) {
    Store().SetInt(kTeamWins, wins);
}
int ArchiveData::GetTeamWinsRewardIndex() const {
    // -1 for nothing stored, as index 0 is a possible value.
    return Store().GetInt(kTeamWinsRewardIndex, -1);
}
void ArchiveData::SetTeamWinsRewardIndex(int index) {
    Store().SetInt(kTeamWinsRewardIndex, index);
}
// Needed beside GetTeamWinsReward, whose 0 may be a stored value or a missing one.
bool ArchiveData::HasWinsRewardSet() const {
    return Store().HasKey(kTeamWinsReward);
}
int ArchiveData::GetTeamWinsReward() const {
    return Store().GetInt(kTeamWinsReward, 0);
}
void ArchiveData::SetTeamWinsReward(int value) {
    Store().SetInt(kTeamWinsReward, value);
}

int ArchiveData::GetLocalSavedVersion() const {
    return Store().GetInt(kSavedDataVersion, 0);
}
// Replaces the version outright; the spending methods raise it through
// GamePlayData::AddLocalDataVersion instead.
void ArchiveData::SetLocalSavedVersion(int version) {
    Store().SetInt(kSavedDataVersion, version);
}

// The type of the default picks the overload and so the type read from the store. Write 0.5f for a
// float: a plain 0.5 is a double and ambiguous between int and float.
std::string ArchiveData::GetLocalArchiveData(const std::string& key, const std::string& defaultValue) const {
    return Store().GetString(key, defaultValue);
}
int ArchiveData::GetLocalArchiveData(const std::string& key, int defaultValue) const {
    return Store().GetInt(key, defaultValue);
}
float ArchiveData::GetLocalArchiveData(const std::string& key, float defaultValue) const {
    return Store().GetFloat(key, defaultValue);
}
// These write past the named setters' rules: a negative number stored under kPlayerMoney is not
// clamped, no event is sent and the version stays as it was.
void ArchiveData::SetLocalArchiveData(const std::string& key, const std::string& value) {
    Store().SetString(key, value);
}
void ArchiveData::SetLocalArchiveData(const std::string& key, int value) {
    Store().SetInt(key, value);
}
void ArchiveData::SetLocalArchiveData(const std::string& key, float value) {
    Store().SetFloat(key, value);
}
