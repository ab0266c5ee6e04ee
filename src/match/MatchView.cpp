/*
 * Answers questions about the running match by reading the two controllers' static instance
 * pointers afresh on every call. Nothing is cached here, so an answer follows a controller as it
 * comes and goes. Each query tests its pointer first and falls back to a neutral value, which lets
 * callers ask without checking whether a match exists.
 */
#include "match/MatchView.h"

#include "combat/FPSPlayer.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"

namespace {

// Handed out by reference when there is no deathmatch, so it has to outlive the call; a local
// empty vector would leave the caller with a dangling reference.
const std::vector<PlayerData> kNoRecords;

GameController* Deathmatch() {
    return GameController::instance;
}

GameControllerNormalMode* Mission() {
    return GameControllerNormalMode::instance;
}

}  // namespace

bool MatchView::IsDeathmatch() {
    return Deathmatch() != nullptr;
}

bool MatchView::IsTeamMatch() {
    GameController* c = Deathmatch();
    return c && c->IsTeamMode;
}

bool MatchView::IsMission() {
    return Mission() != nullptr;
}

FPSPlayer* MatchView::Player() {
    // The deathmatch's answer is final: if its player is null, null is returned and the mission is
    // not asked.
    if (GameController* c = Deathmatch()) return c->m_Player.Get();
    if (GameControllerNormalMode* m = Mission()) return m->m_Player.Get();
    return nullptr;
}

GameStatu MatchView::DeathmatchState() {
    GameController* c = Deathmatch();
    return c ? c->curStatu : GameStatu::NONE;
}

int MatchView::PlayerCount() {
    GameController* c = Deathmatch();
    return c ? c->PlayerCount() : 0;
}

const std::vector<PlayerData>& MatchView::AllPlayers() {
    GameController* c = Deathmatch();
    return c ? c->all_players : kNoRecords;
}

int MatchView::Team1Kills() {
    GameController* c = Deathmatch();
    return c ? c->team1Kills : 0;
}

int MatchView::Team2Kills() {
    GameController* c = Deathmatch();
    return c ? c->team2Kills : 0;
}

int MatchView::GetTimeLeft() {
    GameController* c = Deathmatch();
    return c ? c->GetTimeLeft() : 0;
}

const std::vector<PlayerData>& MatchView::GetTeam1Info() {
    GameController* c = Deathmatch();
    return c ? c->GetTeam1Info() : kNoRecords;
}

const std::vector<PlayerData>& MatchView::GetTeam2Info() {
    GameController* c = Deathmatch();
    return c ? c->GetTeam2Info() : kNoRecords;
}

const std::vector<PlayerData>& MatchView::GetSoloInfo() {
    GameController* c = Deathmatch();
    return c ? c->GetSoloInfo() : kNoRecords;
}

// False without a deathmatch, which is why UIFinish pays no top-killer bonus after a mission.
bool MatchView::IsMaxKiller() {
    GameController* c = Deathmatch();
    return c && c->IsMaxKiller();
}

int MatchView::EnemiesCount() {
    GameControllerNormalMode* m = Mission();
    return m ? m->enemiesCount : 0;
}

int MatchView::GetLivePeople() {
    GameControllerNormalMode* m = Mission();
    return m ? m->GetLivePeople() : 0;
}
