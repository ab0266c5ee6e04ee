/*
 * Reads a map's spawn points and model lists and settles them in two steps. Configure notes for
 * each spawn list either the points themselves or one group object; Awake turns the groups into
 * lists and only then checks them against the map's kind. Until Awake has run, a list given as a
 * group is still empty for the queries at the end.
 */
#include "match/MapInfo.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

REGISTER_COMPONENT(MapInfo);

namespace {

void ReadPoints(engine::ConfigReader& reader, const std::string& key, std::vector<engine::Transform*>& points,
                engine::Transform*& group) {
    // Has is asked first, so Raw() is indexed only with a key that is present; a missing key takes
    // the list branch.
    if (reader.Has(key) && reader.Raw()[key].is_string())
        reader.Reference(key, group);
    else
        reader.Reference(key, points);
}

void Expand(std::vector<engine::Transform*>& points, engine::Transform* group) {
    if (!group) return;
    // Replaces the list outright; a group without children leaves it empty, which the checks in
    // Awake then judge.
    points = group->Children();
}

}  // namespace

void MapInfo::Configure(engine::ConfigReader& reader) {
    file_ = reader.file();
    reader.Field("kind", kind);
    if (kind != kDeathmatch && kind != kMission)
        reader.Fail("kind", "expected \"deathmatch\" or \"mission\", not \"" + kind + "\"");
    ReadPoints(reader, "teamSpawnPoints", teamSpawnPoints, teamGroup_);
    ReadPoints(reader, "soloSpawnPoints", soloSpawnPoints, soloGroup_);
    ReadPoints(reader, "playerSpawnPoints", playerSpawnPoints, playerGroup_);
    ReadPoints(reader, "enemySpawnPoints", enemySpawnPoints, enemyGroup_);
    reader.Field("allTeamGoodList", allTeamGoodList);
    reader.Field("allTeamBadList", allTeamBadList);
    reader.Field("soloObjects", soloObjects);
    reader.Field("enemiesObjects", enemiesObjects);
    reader.Field("isZombieMode", isZombieMode);
}

void MapInfo::Awake() {
    Expand(teamSpawnPoints, teamGroup_);
    Expand(soloSpawnPoints, soloGroup_);
    Expand(playerSpawnPoints, playerGroup_);
    Expand(enemySpawnPoints, enemyGroup_);
    // The message falls back to the scene's name when no file was recorded.
    auto refuse = [&](const std::string& why) {
        throw engine::ContentError((file_.empty() ? gameObject().scene().name() : file_) + ": object '" +
                                   gameObject().name + "': MapInfo: " + why);
    };
    // Tests all four lists, also those the map's kind does not use.
    for (auto* list : {&teamSpawnPoints, &soloSpawnPoints, &playerSpawnPoints, &enemySpawnPoints})
        for (engine::Transform* t : *list)
            if (!t) refuse("a spawn list holds an empty entry");
    if (IsDeathmatch()) {
        // The halves must be equal: 8 points give 4 per side, 7 are refused, and so is 0 although
        // it is even.
        if (teamSpawnPoints.empty() || teamSpawnPoints.size() % 2 != 0)
            refuse("a deathmatch needs an even number of team spawn points (one half per side), not " +
                   std::to_string(teamSpawnPoints.size()));
        if (soloSpawnPoints.empty()) refuse("a deathmatch needs solo spawn points");
    } else {
        if (playerSpawnPoints.empty()) refuse("a mission needs player spawn points");
        if (enemySpawnPoints.empty()) refuse("a mission needs enemy spawn points");
    }
}

std::vector<engine::Transform*> MapInfo::EnemyWaypoints(size_t index) const {
    // An index past the end or an empty entry yields no waypoints rather than an error.
    if (index >= enemySpawnPoints.size() || !enemySpawnPoints[index]) return {};
    engine::Transform* group = enemySpawnPoints[index]->Find(kWaypointGroup);
    return group ? group->Children() : std::vector<engine::Transform*>{};
}

engine::Transform* MapInfo::FirstSpawnPoint() const {
    const auto& list = IsDeathmatch() ? teamSpawnPoints : playerSpawnPoints;
    return list.empty() ? nullptr : list.front();
}

MapInfo* MapInfo::Current() {
    return engine::GameObject::FindObjectOfType<MapInfo>();
}
