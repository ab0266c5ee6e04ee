#pragma once

#include <array>

// The fixed numbers of progression and rewards, and the mission reward formulas.
class GameConfig {
public:
    static constexpr float standard_aspect = 16.f / 9.f;  // wider screens scale the layout with the height
    static constexpr int targetFrameRate = 60;
    static constexpr int eachMapLevelCount = 20;  // levels per mission map
    static constexpr int eachLevelGoldReward = 500;
    static constexpr int eachLevelTicketsReward = 1;
    static constexpr int eachNormalKillReward = 50;
    static constexpr int eachNormalHeadShotReward = 100;
    static constexpr int teamModeWinReward = 1000;
    static constexpr int teamModeWinFirstReward = 2000;
    static constexpr int watchVideoRewardNum =
        5000;  // the free-video reward is 3000 up to, not including, this
    static constexpr std::array<int, 5> dailyRewardMoney{2500, 5000, 7500, 10000, 15000};
    // Full scales of the shop's rating bars.
    static constexpr float maxHeavyPower = 300;
    static constexpr float maxLightPower = 50;
    static constexpr float maxLightFireRate = 0.08f;
    static constexpr float maxHeavyFireRate = 0.8f;
    static constexpr float maxAccuracy = 5;
    static constexpr float maxLightClipSize = 300;
    static constexpr float maxHeavyClipSize = 60;
    static constexpr float maxZoom = 8;
    static constexpr int soloKillWins = 15;
    // Combatants of the current deathmatch; the deathmatch controller sets it when a match starts.
    static inline int currentPlayerCount = 8;

    // Money for mission level k: 500 + 50 k the first time (GameConst::IsNewLevel), else 500.
    static int EachLevelGoldReward(int level);
    // Tickets for mission level k: (k + 1) / 5 + 1 the first time when k + 1 is a multiple of 5, else 0.
    static int EachLevelTicketsReward(int level);
    // Level k of a mission map is open when the map's progress, capped at 19, is at least k.
    static bool IsMissionLevelOpen(int progress, int level);
};
