#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

// What a map scene tells the match controller that runs on it: where the combatants appear and
// which bot models take part. One per map scene; the controllers copy it when they are created
// (MapInfo field -> controller field):
//   teamSpawnPoints -> GameController.teamSpawnPosition (first half: side 1)
//   soloSpawnPoints -> GameController.soloSpawnPosition
//   allTeamGoodList, allTeamBadList, soloObjects -> the GameController fields of the same names
//   playerSpawnPoints -> GameControllerNormalMode.playerSpawnPosition
//   enemySpawnPoints (+ EnemyWaypoints) -> GameControllerNormalMode.enemiesSpwanPosition
//   enemiesObjects, isZombieMode -> the GameControllerNormalMode fields of the same names
// Model lists hold template paths ("templates/bots/Soldier_Good_0"); spawn points are objects
// whose position and rotation are the spawn pose.
//
// Content fields: kind ("deathmatch" or "mission"); teamSpawnPoints, soloSpawnPoints,
// playerSpawnPoints, enemySpawnPoints: each a list of object paths, or one object path whose
// children, in order, are the points; allTeamGoodList, allTeamBadList, soloObjects,
// enemiesObjects: lists of template paths; isZombieMode.
// An enemy spawn point may hold a child "Waypoints" whose children, in order, are the points of
// its waypoint group.
//
// When it wakes it refuses (ContentError, naming the scene file) a map its kind cannot run on:
// a deathmatch without solo points or with an odd or empty team list, a mission without player
// or enemy points.
class MapInfo : public engine::Component {
public:
    static constexpr const char* kDeathmatch = "deathmatch";
    static constexpr const char* kMission = "mission";
    static constexpr const char* kWaypointGroup = "Waypoints";

    std::string kind = kDeathmatch;
    std::vector<engine::Transform*> teamSpawnPoints;
    std::vector<engine::Transform*> soloSpawnPoints;
    std::vector<std::string> allTeamGoodList;
    std::vector<std::string> allTeamBadList;
    std::vector<std::string> soloObjects;
    std::vector<engine::Transform*> playerSpawnPoints;
    std::vector<engine::Transform*> enemySpawnPoints;
    std::vector<std::string> enemiesObjects;
    bool isZombieMode = false;

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;

    bool IsDeathmatch() const { return kind == kDeathmatch; }
    bool IsMission() const { return kind == kMission; }
    // The waypoint group of enemy spawn point `index`, in order; empty when it has none.
    std::vector<engine::Transform*> EnemyWaypoints(size_t index) const;
    // The spawn point a player is first shown from: the first team point of a deathmatch, the
    // first player point of a mission; null when the list is empty.
    engine::Transform* FirstSpawnPoint() const;

    // The map of the loaded scenes; null when none has one.
    static MapInfo* Current();

private:
    // Lists given as one group object expand to its children when the map wakes.
    engine::Transform* teamGroup_ = nullptr;
    engine::Transform* soloGroup_ = nullptr;
    engine::Transform* playerGroup_ = nullptr;
    engine::Transform* enemyGroup_ = nullptr;
    std::string file_;
};
