/*
 * Reads a model's side, colour and kind from its configuration, and answers whether a combatant
 * stands on that side through one static rule that the member function shares.
 */
#include "combat/BotIdentity.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"

REGISTER_COMPONENT(BotIdentity);

void BotIdentity::Configure(engine::ConfigReader& reader) {
    reader.Field("teamId", teamId);
    if (teamId != kSide1Team && teamId != kSide2Team && teamId != kNoTeam)
        reader.Fail("teamId", "must be 1 (side 1), 0 (side 2) or -1 (no team)");
    reader.Field("displayColor", displayColor);
    // Without this key the kind keeps its default.
    if (reader.Has("kind")) {
        reader.Consume("kind");
        const auto& value = reader.Raw().at("kind");
        // A value that is not a string becomes an empty name and so ends in the same failure as an
        // unknown one.
        std::string name = value.is_string() ? value.get<std::string>() : std::string();
        if (name == "Soldier")
            kind = BotKind::Soldier;
        else if (name == "Zombie")
            kind = BotKind::Zombie;
        else
            reader.Fail("kind", "expected \"Soldier\" or \"Zombie\"");
    }
}

bool BotIdentity::IsOnSideOf(int combatantId, int combatantCount) const {
    return TeamIsOnSideOf(teamId, combatantId, combatantCount);
}

bool BotIdentity::TeamIsOnSideOf(int teamId, int combatantId, int combatantCount) {
    if (combatantId < 0 || (teamId != kSide1Team && teamId != kSide2Team)) return false;
    // In a match of 10, ids 0 to 4 are side 1 and the rest side 2. The division rounds down, so
    // with 7 side 1 is ids 0 to 2.
    return teamId == (combatantId < combatantCount / 2 ? kSide1Team : kSide2Team);
}
