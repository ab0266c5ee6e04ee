/*
 * Hands the scoreboard's rows and labels to MatchScoreboard, which fills them each time the object
 * is enabled. Nothing is kept between refreshes except the references read by Configure.
 */
#include "controls_hud/KillInfoPlane.h"

#include "controls_hud/KillInfoPlaneItem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "match/MatchScoreboard.h"

REGISTER_COMPONENT(KillInfoPlane);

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
    // The values are matched by position, and neighbours share a type, so swapping two would still
    // compile. The iterator pairs are needed because a vector of derived pointers does not convert
    // to a vector of base pointers.
    MatchScoreboard board{{killInfoTeamList.begin(), killInfoTeamList.end()},
                          {killInfoSoloList.begin(), killInfoSoloList.end()},
                          team1Text,
                          team2Text,
                          teamObj,
                          soloObj,
                          soloMaxText,
                          soloWinText};
    board.Fill();
}
