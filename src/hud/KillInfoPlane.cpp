/*
 * Copies the match controller's current totals and player records into the scoreboard's texts and
 * rows. Each enable triggers one refresh; between refreshes the figures stand still, and without a
 * controller the board keeps what it last showed.
 */
#include "hud/KillInfoPlane.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "hud/KillInfoPlaneItem.h"
#include "match/GameController.h"
#include "profile/GameConfig.h"

REGISTER_COMPONENT(KillInfoPlane);

namespace {

// Spreads the records over count slots starting at first. Slots beyond the records are hidden, and
// null entries are skipped but still use up their place: with 5 slots and 3 records, the last two
// are switched off.
void Fill(const std::vector<KillInfoPlaneItem*>& rows, size_t first, size_t count,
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
    GameController* c = GameController::instance;
    if (!c) return;
    const std::vector<PlayerData>& solo = c->GetSoloInfo();
    if (soloWinText) soloWinText->text = "/" + std::to_string(GameConfig::soloKillWins);
    // The first record is taken as the leader, so the list has to arrive ordered by kills.
    if (soloMaxText) soloMaxText->text = std::to_string(solo.empty() ? 0 : solo.front().kills);
    if (teamObj) teamObj->SetActive(c->IsTeamMode);
    if (soloObj) soloObj->SetActive(!c->IsTeamMode);
    if (team1Text) team1Text->text = std::to_string(c->team1Kills);
    if (team2Text) team2Text->text = std::to_string(c->team2Kills);
    if (c->IsTeamMode) {
        // Ten rows give five per side; with nine, side 1 gets four and side 2 five. The rank
        // restarts at 0 for each side.
        const size_t half = killInfoTeamList.size() / 2;
        Fill(killInfoTeamList, 0, half, c->GetTeam1Info());
        Fill(killInfoTeamList, half, killInfoTeamList.size() - half, c->GetTeam2Info());
    } else {
        Fill(killInfoSoloList, 0, killInfoSoloList.size(), solo);
    }
}
