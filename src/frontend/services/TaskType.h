#pragma once

#include <array>
#include <string_view>

// The ten daily task counters. Values are stored, so they never change.
enum class TaskType {
    GamePlayCount = 0,
    GameTeamPlayCount = 1,
    GameSoloPlayCount = 2,
    GameWinCount = 3,
    WeaponUpgradeCount = 4,
    KillCount = 5,
    HeadShotCount = 6,
    LuckDrawCount = 7,
    ChangeTeamCount = 8,
    RewardWatchCount = 9,
};

inline constexpr int kTaskTypeCount = 10;

// The enumerator's own name ("KillCount"): the prefix of the day's "_MaxNum" and "_Collected" keys.
inline constexpr std::array<std::string_view, kTaskTypeCount> kTaskTypeNames{
    "GamePlayCount", "GameTeamPlayCount", "GameSoloPlayCount", "GameWinCount",    "WeaponUpgradeCount",
    "KillCount",     "HeadShotCount",     "LuckDrawCount",     "ChangeTeamCount", "RewardWatchCount"};

// The stored key of each counter: the counter's field name ("killCount").
inline constexpr std::array<std::string_view, kTaskTypeCount> kTaskCounterKeys{
    "gamePlayCount", "gameTeamPlayCount", "gameSoloPlayCount", "gameWinCount",    "weaponUpgradeCount",
    "killCount",     "headShotCount",     "luckDrawCount",     "changeTeamCount", "rewardWatchCount"};
