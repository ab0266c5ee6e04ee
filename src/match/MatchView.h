#pragma once

#include <vector>

#include "match/GameStatu.h"
#include "match/PlayerData.h"

class FPSPlayer;

// The running match as the HUD and the results read it, so they need not know the controllers:
// the kind of match, the player, the deathmatch's state, score records, side scores and clock,
// and the mission's enemy counts. Read-only. The deathmatch is the scene's GameController, the
// mission its GameControllerNormalMode (not the older GameControllerCopy), each from its creation
// to its destruction; the deathmatch answers first when both exist. Every call answers "no match"
// (false, 0, NONE, empty, null) without the controller it reads.
//
// Combatant ids and the records are those of GameController: the player is 0, ids below N/2 are
// side 1; the rankings are sorted by kills, highest first, equal counts in id order. A reference
// returned stays valid until the next call of the same kind or the controller's destruction.
class MatchView {
public:
    static bool IsDeathmatch();
    // A team deathmatch (false for a solo one and without a deathmatch).
    static bool IsTeamMatch();
    static bool IsMission();
    // The player's health component the running controller was given; null when none runs or
    // it has none.
    static FPSPlayer* Player();

    // Deathmatch.
    static GameStatu DeathmatchState();
    // Combatants of the match (N).
    static int PlayerCount();
    // The score records in id order.
    static const std::vector<PlayerData>& AllPlayers();
    static int Team1Kills();
    static int Team2Kills();
    // Whole seconds left on the clock, never below 0.
    static int GetTimeLeft();
    static const std::vector<PlayerData>& GetTeam1Info();
    static const std::vector<PlayerData>& GetTeam2Info();
    static const std::vector<PlayerData>& GetSoloInfo();
    // The player's kills equal the highest count.
    static bool IsMaxKiller();

    // Mission: the enemy total of the level, and the enemies not yet killed.
    static int EnemiesCount();
    static int GetLivePeople();
};
