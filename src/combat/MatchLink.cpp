#include "combat/MatchLink.h"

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
