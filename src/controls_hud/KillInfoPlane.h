#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class KillInfoPlaneItem;

// The scoreboard shown while the scoreboard button is held: team rows (first half side 1, second
// half side 2) in a team match, one ranked list in a solo match. Refreshed each time it is shown,
// as MatchScoreboard fills a board (the results page shows the same one).
class KillInfoPlane : public engine::Component {
public:
    std::vector<KillInfoPlaneItem*> killInfoTeamList;
    std::vector<KillInfoPlaneItem*> killInfoSoloList;
    engine::Text* team1Text = nullptr;
    engine::Text* team2Text = nullptr;
    engine::GameObject* teamObj = nullptr;
    engine::GameObject* soloObj = nullptr;
    engine::Text* soloMaxText = nullptr;
    engine::Text* soloWinText = nullptr;

    // Fields: killInfoTeamList, killInfoSoloList (lists of paths), team1Text, team2Text, teamObj,
    // soloObj, soloMaxText, soloWinText (object paths).
    void Configure(engine::ConfigReader& reader) override;
    // Refreshes from the running deathmatch (nothing without one).
    void OnEnable() override;
    void Refresh();
};
