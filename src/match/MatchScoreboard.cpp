/*
 * Copies the running deathmatch's numbers from MatchView into whichever board parts the caller
 * supplied. Fill chooses the team or the solo block, and FillRows maps that block's ranking onto
 * its rows.
 */
#include "match/MatchScoreboard.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "match/MatchScoreboardRow.h"
#include "match/MatchView.h"
#include "profile/GameConfig.h"

namespace {

// Uses rows first to first + count - 1, stopping at the end of the list. The rank restarts at 0
// for each call, and records beyond the last row are not shown.
void FillRows(const std::vector<MatchScoreboardRow*>& rows, size_t first, size_t count,
              const std::vector<PlayerData>& records) {
    for (size_t i = 0; i < count && first + i < rows.size(); ++i) {
        MatchScoreboardRow* row = rows[first + i];
        if (!row) continue;
        const bool has = i < records.size();
        row->gameObject().SetActive(has);
        if (has) row->SetInfo(records[i], static_cast<int>(i));
    }
}

}  // namespace

void MatchScoreboard::Fill() const {
    if (!MatchView::IsDeathmatch()) return;
    const bool team = MatchView::IsTeamMatch();
    const std::vector<PlayerData>& solo = MatchView::GetSoloInfo();
    if (soloWinText) soloWinText->text = "/" + std::to_string(GameConfig::soloKillWins);
    // The ranking is sorted by kills, so its front holds the top count; an empty one shows 0.
    if (soloMaxText) soloMaxText->text = std::to_string(solo.empty() ? 0 : solo.front().kills);
    if (teamObj) teamObj->SetActive(team);
    if (soloObj) soloObj->SetActive(!team);
    if (team1Text) team1Text->text = std::to_string(MatchView::Team1Kills());
    if (team2Text) team2Text->text = std::to_string(MatchView::Team2Kills());
    if (team) {
        // With 10 rows, side 1 gets rows 0 to 4 and side 2 rows 5 to 9. With 11, the odd row goes
        // to side 2.
        const size_t half = teamRows.size() / 2;
        FillRows(teamRows, 0, half, MatchView::GetTeam1Info());
        FillRows(teamRows, half, teamRows.size() - half, MatchView::GetTeam2Info());
    } else {
        FillRows(soloRows, 0, soloRows.size(), solo);
    }
}
