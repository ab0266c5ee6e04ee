#pragma once

#include <string>
#include <type_traits>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// The combat code's one door to the match: which kind of match runs, whether it is in play, the
// combatants' bodies, and the reports of deaths and revivals. Combat cannot know the match, so the
// match attaches itself: the controller running the scene implements Deathmatch or Mission, the
// match's counters implement KillCounter, and each attaches itself when created and detaches when
// destroyed. A side answers from then until its component is destroyed or marked for it; the last
// one attached of a kind is the one asked. Every call below checks for its side and does nothing
// (or answers "no match") without one, so combat components also work in test scenes and on
// their own. When a deathmatch and a mission are both attached, the deathmatch answers first.
class MatchLink {
public:
    // What the deathmatch controller answers. Combatant ids are those of its score records.
    class Deathmatch {
    public:
        virtual ~Deathmatch() = default;
        virtual bool IsTeamMatch() const = 0;
        // The match state is INGAME.
        virtual bool InPlay() const = 0;
        // Null when `id` has no body (or is no combatant).
        virtual engine::GameObject* CombatantBody(int id) const = 0;
        // Empty when `id` is no combatant.
        virtual std::string CombatantName(int id) const = 0;
        virtual void OnEnemyDeath(int DierId, int killerId, int killType) = 0;
        virtual void RespawnPlayer() = 0;
        virtual float EnemyHealthAdd() const = 0;
    };

    // What the mission controller answers.
    class Mission {
    public:
        virtual ~Mission() = default;
        virtual bool IsZombieMission() const = 0;
        // The match state is INGAME.
        virtual bool InPlay() const = 0;
        virtual void OnEnemyDeath() = 0;
        virtual void RespawnPlayer() = 0;
        virtual int GetRemainEnemy() const = 0;
        virtual float EnemyHealthAdd() const = 0;
    };

    // The match's kill counter (the results pay by it).
    class KillCounter {
    public:
        virtual ~KillCounter() = default;
        virtual void CountKill() = 0;
    };

    // A component implementing one of the sides attaches itself (replacing the one of that kind
    // attached before) and detaches itself; detaching a side that is not the attached one does
    // nothing.
    template <class C>
    static void Attach(C& side) {
        static_assert(std::is_base_of_v<engine::Component, C>, "a side is a component of the match");
        AttachSide(side, side);
    }
    static void Detach(const Deathmatch& side);
    static void Detach(const Mission& side);
    static void Detach(const KillCounter& side);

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
    // One enemy killed in this match's counters; nothing without them.
    static void CountKill();
    // The health bonus the controller gives each enemy (0 without a controller).
    static float EnemyHealthAdd();

private:
    static void AttachSide(engine::Component& owner, Deathmatch& side);
    static void AttachSide(engine::Component& owner, Mission& side);
    static void AttachSide(engine::Component& owner, KillCounter& side);
};
