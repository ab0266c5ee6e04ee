#include "controls_hud/KillInfoPlane.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "controls_hud/KillInfoPlaneItem.h"
#include "match/GameController.h"
#include "profile/GameConfig.h"

REGISTER_COMPONENT(KillInfoPlane);

namespace {

void FillRows(const std::vector<KillInfoPlaneItem*>& rows, size_t first, size_t count,
              const std::vector<PlayerData>& records) {
    for (size_t i = 0; i < count && first + i < rows.size(); ++i) {
        KillInfoPlaneItem* row = rows[first + i];
        if (!row) continue;
        const bool has = i < records.size();
        row->gameObject().SetActive(has);
        if (has) row->SetInfo(records[i], static_cast<int>(i));
    }
}

}  // namespace

void KillInfoPlane::Configure(engine::ConfigReader& r) {
    r.Reference("killInfoTeamList", killInfoTeamList);
    r.Reference("killInfoSoloList", killInfoSoloList);
    r.Reference("team1Text", team1Text);
    r.Reference("team2Text", team2Text);
    r.Reference("teamObj", teamObj);
    r.Reference("soloObj", soloObj);
    r.Reference("soloMaxText", soloMaxText);
    r.Reference("soloWinText", soloWinText);
}

void KillInfoPlane::OnEnable() {
    Refresh();
}

void KillInfoPlane::Refresh() {
    if (GameController* c = GameController::instance)
        Fill({killInfoTeamList, killInfoSoloList, team1Text, team2Text, teamObj, soloObj, soloMaxText,
              soloWinText},
             *c);
}

void KillInfoPlane::Fill(const Board& board, GameController& c) {
    const std::vector<PlayerData>& solo = c.GetSoloInfo();
    if (board.soloWinText) board.soloWinText->text = "/" + std::to_string(GameConfig::soloKillWins);
    if (board.soloMaxText) board.soloMaxText->text = std::to_string(solo.empty() ? 0 : solo.front().kills);
    if (board.teamObj) board.teamObj->SetActive(c.IsTeamMode);
    if (board.soloObj) board.soloObj->SetActive(!c.IsTeamMode);
    if (board.team1Text) board.team1Text->text = std::to_string(c.team1Kills);
    if (board.team2Text) board.team2Text->text = std::to_string(c.team2Kills);
    if (c.IsTeamMode) {
        const size_t half = board.teamRows.size() / 2;
        FillRows(board.teamRows, 0, half, c.GetTeam1Info());
        FillRows(board.teamRows, half, board.teamRows.size() - half, c.GetTeam2Info());
    } else {
        FillRows(board.soloRows, 0, board.soloRows.size(), solo);
    }
}
