#include "combat/MatchLink.h"

#include <charconv>

#include "combat/FPSPlayer.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/GameManager.h"

namespace {

GameController* Deathmatch() {
    GameController* c = GameController::instance;
    return c && c->IsAlive() ? c : nullptr;
}

GameControllerNormalMode* Mission() {
    GameControllerNormalMode* c = GameControllerNormalMode::instance;
    return c && c->IsAlive() ? c : nullptr;
}

}  // namespace

bool MatchLink::IsDeathmatch() {
    return Deathmatch() != nullptr;
}

bool MatchLink::IsTeamMatch() {
    GameController* c = Deathmatch();
    return c && c->IsTeamMode;
}

bool MatchLink::IsMission() {
    return Mission() != nullptr;
}

bool MatchLink::IsZombieMission() {
    GameControllerNormalMode* c = Mission();
    return c && c->isZombieMode;
}

bool MatchLink::InPlay() {
    if (GameController* c = Deathmatch()) return c->curStatu == GameStatu::INGAME;
    if (GameControllerNormalMode* c = Mission()) return c->curStatu == GameStatu::INGAME;
    return true;
}

engine::GameObject* MatchLink::CombatantBody(int id) {
    GameController* c = Deathmatch();
    if (!c || id < 0) return nullptr;
    if (id == 0) {
        FPSPlayer* player = c->m_Player.Get();
        return player ? &player->gameObject() : nullptr;
    }
    if (static_cast<size_t>(id) >= c->all_players.size()) return nullptr;
    return c->all_players[static_cast<size_t>(id)].characterObj.Get();
}

std::string MatchLink::CombatantName(int id) {
    GameController* c = Deathmatch();
    if (!c || id < 0 || static_cast<size_t>(id) >= c->all_players.size()) return {};
    return c->all_players[static_cast<size_t>(id)].name;
}

int MatchLink::CombatantIdOf(const std::string& name) {
    int id = -1;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
    if (ec != std::errc() || end != name.data() + name.size() || id < 0) return -1;
    return id;
}

void MatchLink::ReportDeathmatchDeath(int dierId, int killerId, int killType) {
    if (GameController* c = Deathmatch()) c->OnEnemyDeath(dierId, killerId, killType);
}

void MatchLink::ReportMissionDeath() {
    if (GameControllerNormalMode* c = Mission()) c->OnEnemyDeath();
}

bool MatchLink::RespawnPlayer() {
    if (GameController* c = Deathmatch()) {
        c->RespawnPlayer();
        return true;
    }
    if (GameControllerNormalMode* c = Mission()) {
        c->RespawnPlayer();
        return true;
    }
    return false;
}

int MatchLink::RemainingEnemies() {
    GameControllerNormalMode* c = Mission();
    return c ? c->GetRemainEnemy() : -1;
}

void MatchLink::CountKill() {
    if (GameManager* m = GameManager::Instance) ++m->killEnemyNum;
}

float MatchLink::EnemyHealthAdd() {
    if (GameController* c = Deathmatch()) return c->EnemyHealthAdd();
    if (GameControllerNormalMode* c = Mission()) return c->enemyHealthAdd;
    return 0;
}
