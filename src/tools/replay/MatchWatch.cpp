/*
 * Turns a finished controller into report text, trying GameController first and
 * GameControllerNormalMode after it. It gives nullopt while neither has run its end sequence, or
 * when the finished one is the one reported last.
 */
#include "tools/replay/MatchWatch.h"

#include <cmath>

#include "engine/core/Time.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/MatchRunner.h"
#include "profile/GameConst.h"

std::optional<std::string> MatchWatch::Poll() {
    MatchRunner::Report r;
    const GameConst& rules = GameConst::GetInstance();
    r.map = rules.currentMapName;
    const double now = engine::Time::timeAsDouble();
    // Keeps durations to the millisecond: 12.34567 becomes 12.346.
    auto rounded = [](double s) { return std::round(s * 1000.0) / 1000.0; };
    if (GameController* c = GameController::instance; c && c->finishSequenceDone()) {
        // A controller still counts as finished in the frames that follow, so its address is
        // remembered to keep the report from being repeated. reported_ is compared and not
        // dereferenced, so it may outlive the controller.
        if (reported_ == c) return std::nullopt;
        reported_ = c;
        r.mode = c->IsTeamMode ? "team" : "solo";
        r.result = c->CurState() == GameStatu::SUCCESS ? "win" : "lose";
        r.duration = rounded(now - c->matchStartTime());
        r.team1Kills = c->team1Kills;
        r.team2Kills = c->team2Kills;
        for (const PlayerData& p : c->all_players) r.players.push_back({p.id, p.name, p.kills, p.deaths});
    } else if (GameControllerNormalMode* m = GameControllerNormalMode::instance;
               m && m->finishSequenceDone()) {
        if (reported_ == m) return std::nullopt;
        reported_ = m;
        r.mode = "mission";
        // The mission's level comes from the shared rules, not from the controller, so it is the
        // level current at the time of the poll.
        r.level = rules.currentNormalMapLevel;
        r.result = m->CurState() == GameStatu::SUCCESS ? "win" : "lose";
        r.duration = rounded(now - m->matchStartTime());
        r.mission = MatchRunner::Mission{m->enemiesCount,   m->eachPerEnemy,      m->enemyHealthAdd,
                                         m->enemyGenerated, m->enemyDeathCounter, m->isZombieMode};
    } else {
        return std::nullopt;
    }
    return MatchRunner::ToText(r, false);
}
