#pragma once

#include <string>

#include "engine/core/LazyInstance.h"

// The player's current map choice, carried from the map screen into the match and on to the
// results, plus the mission enemy counts. One instance, created on first use, alive for the run.
class GameConst {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    explicit GameConst(CreationKey) {}
    GameConst(const GameConst&) = delete;
    GameConst& operator=(const GameConst&) = delete;

    static GameConst& GetInstance();

    int enemyStartCount = 6;        // base of a mission level's enemy total
    int enemyMaxCount = 26;         // upper bound of a mission level's enemy total
    bool isTeamMode = true;         // set by GetSceneName for deathmatch maps
    int currentMapIndex = 0;        // deathmatch map number 1..8, set by GetSceneName
    std::string currentMapName;     // set by the map screen
    int currentNormalMapLevel = 1;  // chosen mission level k

    // The scene of currentMapName (the map table's fallback for any other name). For a
    // deathmatch map it also sets currentMapIndex and isTeamMode; otherwise it changes neither.
    std::string GetSceneName();
    // True when the deathmatch map with this number may be played (true means open): the map
    // table says always, or its "IsCostMapss_level<n>" flag is 1, or the number is below 3, or
    // the mission map it waits for has reached the table's progress.
    bool CheckIsLocked(int number) const;
    // The chosen mission level has not been completed before.
    bool IsNewLevel() const;

private:
    static engine::LazyInstance<GameConst> instance;
};
