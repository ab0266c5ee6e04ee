/*
 * Answers as a scene without a match controller: queries return their neutral values and reports
 * do nothing. CombatantIdOf alone computes its result, from the name it is given.
 */
#include "combat/MatchLink.h"

#include <charconv>

bool MatchLink::IsDeathmatch() {
    return false;
}
bool MatchLink::IsTeamMatch() {
    return false;
}
bool MatchLink::IsMission() {
    return false;
}
bool MatchLink::IsZombieMission() {
    return false;
}
bool MatchLink::InPlay() {
    return true;
}
engine::GameObject* MatchLink::CombatantBody(int) {
    return nullptr;
}
void MatchLink::ReportDeathmatchDeath(int, int, int) {}
void MatchLink::ReportMissionDeath() {}
bool MatchLink::RespawnPlayer() {
    return false;
}
int MatchLink::RemainingEnemies() {
    return -1;
}
float MatchLink::EnemyHealthAdd() {
    return 0;
}
void MatchLink::CountKill() {}
std::string MatchLink::CombatantName(int) {
    return {};
}
int MatchLink::CombatantIdOf(const std::string& name) {
    int id = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    // The whole text must be a number from 0 up: "7" gives 7, while "7a", "-3", an empty name and
    // a value too large for int give -1.
    if (ec != std::errc() || end != name.data() + name.size() || id < 0) return -1;
    return id;
}
