#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

enum class BotKind { Soldier = 0, Zombie = 1 };

// Who a bot or zombie model is: its team id, the colour that marks its side on the model and in
// menus, and whether it is a soldier or a zombie. Pure data on the root of every character
// template; the health and AI components read it.
//
// Team ids follow the friendly test of the health code: a model with team id 1 is friendly to
// combatants of side 1 (the player's side, ids below half the match's combatant count), team id 0
// to those of side 2, and kNoTeam to nobody (free-for-all models of solo matches).
class BotIdentity : public engine::Component {
public:
    static constexpr int kSide1Team = 1;
    static constexpr int kSide2Team = 0;
    static constexpr int kNoTeam = -1;

    int teamId = kNoTeam;
    engine::Color displayColor{1, 1, 1, 1};
    BotKind kind = BotKind::Soldier;

    // Fields: teamId (1, 0 or -1), displayColor, kind ("Soldier" or "Zombie").
    void Configure(engine::ConfigReader& reader) override;

    // Whether this model stands with combatant `combatantId` in a match of `combatantCount`.
    bool IsOnSideOf(int combatantId, int combatantCount) const;
    // The same rule for any team id (a target record's): only kSide1Team and kSide2Team have a
    // side, and an id below 0 is no combatant, so nobody's team-mate.
    static bool TeamIsOnSideOf(int teamId, int combatantId, int combatantCount);
};
