#pragma once

#include <string>

namespace engine {
class GameObject;
}

// The combat code's one door to the match controllers: which kind of match runs, whether it is
// in play, the combatants' bodies, and the reports of deaths and revivals. Every call checks
// for the controller and does nothing (or answers "no match") when the scene has none, so
// combat components also work in test scenes and on their own.
class MatchLink {
public:
    // A deathmatch controller (team or solo) runs this scene.
    static bool IsDeathmatch();
    static bool IsTeamMatch();
    // A mission controller runs this scene.
    static bool IsMission();
    static bool IsZombieMission();
    // Match state is in play (INGAME); true when no controller runs, so free scenes play.
    static bool InPlay();
    // The current body of deathmatch combatant `id`; null when it has none or ids are unknown.
    static engine::GameObject* CombatantBody(int id);
    // The name of deathmatch combatant `id` in the score records; empty when unknown.
    static std::string CombatantName(int id);
    // The combatant id a bot's object name gives (its decimal text); -1 for any other name.
    static int CombatantIdOf(const std::string& objectName);
    // Deathmatch: OnEnemyDeath(dierId, killerId, killType). Nothing outside a deathmatch.
    static void ReportDeathmatchDeath(int dierId, int killerId, int killType);
    // Mission: OnEnemyDeath(). Nothing outside a mission.
    static void ReportMissionDeath();
    // RespawnPlayer() of whichever controller runs; false when none does.
    static bool RespawnPlayer();
    // The mission's enemies not yet killed; -1 outside a mission.
    static int RemainingEnemies();
    // One enemy killed in this match's counters (GameManager.killEnemyNum); nothing without one.
    static void CountKill();
    // The health bonus the controller gives each enemy (0 without a controller).
    static float EnemyHealthAdd();
};
