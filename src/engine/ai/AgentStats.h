#pragma once

#include <limits>
#include <string>

namespace engine {

// What one AI agent did in one life (from being enabled to its death or removal), for match
// reports.
struct AgentStats {
    std::string name;
    std::string kind;
    // The combatant id its shots carry, -1 when it has none.
    int combatantId = -1;
    int faction = 0;
    // Game times; endTime is -1 while the agent lives.
    double startTime = 0;
    double endTime = -1;
    // Metres its object moved (jumps of more than a few metres in one frame, teleports, are
    // not counted).
    float travelled = 0;
    // Kills the game credited to it (AIAgent::CountKill).
    int kills = 0;
    // Times it was found away from the navigation mesh after being on it (checked a few
    // times a second), and whether it ever dropped below the map's floor.
    int offMeshEvents = 0;
    bool fellBelowFloor = false;
    float minY = std::numeric_limits<float>::infinity();

    bool alive() const { return endTime < 0; }
    double Lifetime(double now) const { return (alive() ? now : endTime) - startTime; }
};

}  // namespace engine
