#pragma once

#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class MatchScoreboardRow;

// The parts of a deathmatch scoreboard. The in-match scoreboard (the HUD's KillInfoPlane) and the
// results page show the same board, filled the same way. Any part may be absent.
struct MatchScoreboard {
    std::vector<MatchScoreboardRow*> teamRows;
    std::vector<MatchScoreboardRow*> soloRows;
    engine::Text* team1Text = nullptr;
    engine::Text* team2Text = nullptr;
    engine::GameObject* teamObj = nullptr;
    engine::GameObject* soloObj = nullptr;
    engine::Text* soloMaxText = nullptr;
    engine::Text* soloWinText = nullptr;

    // From the running deathmatch (MatchView): the kill target and the top kills, the side
    // scores, the team block in a team match or the solo block in a solo match, and that block's
    // rows (team match: the first half of teamRows side 1's ranking, the second half side 2's;
    // solo match: everybody's ranking); rows without a record are hidden. Nothing without a
    // deathmatch.
    void Fill() const;
};
