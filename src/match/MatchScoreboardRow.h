#pragma once

#include "engine/core/Component.h"

struct PlayerData;

// One row of a deathmatch scoreboard, as MatchScoreboard fills it. The HUD's scoreboard row
// (KillInfoPlaneItem) is the game's; the results page shows the same rows.
class MatchScoreboardRow : public engine::Component {
public:
    // Fills the row with `record` at `rank` (0 for the top row).
    virtual void SetInfo(const PlayerData& record, int rank) = 0;
};
