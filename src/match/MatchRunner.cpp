/*
 * Runs a single match from the command line's options and turns it into a report. The options are
 * checked first, then the map choice and level are written to the shared game rules and profile,
 * the scene is loaded and its controller, player and clock are taken over. From then on the caller
 * steps the world and polls once a frame; polling notices the end sequence, the time cap, or a
 * reload that swaps in a new controller. The report reads the live controller and the AI's
 * statistics, so it has to be made while the match scene is still loaded. Begin or Attach comes
 * before any polling, as they set the cap and the handles polling relies on.
 */
#include "match/MatchRunner.h"

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "combat/FPSPlayer.h"
#include "engine/ai/AISystem.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "frontend/screens/RunServices.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/MatchScene.h"
#include "profile/ArchiveData.h"
#include "profile/GameConst.h"
#include "profile/MapTable.h"

namespace {

constexpr const char* kTeam = "team";
constexpr const char* kSolo = "solo";
constexpr const char* kMission = "mission";
constexpr int kMaxLevel = 1000;

// Any word other than team or solo counts as a mission, an empty one included, so Check asks
// requested() before it calls this.
MapRecord::Kind KindOf(const std::string& mode) {
    if (mode == kTeam) return MapRecord::Kind::Team;
    if (mode == kSolo) return MapRecord::Kind::Solo;
    return MapRecord::Kind::Mission;
}

// Names come in table order, joined as "a, b, c"; a kind without maps gives an empty string.
std::string MapsOfKind(MapRecord::Kind kind) {
    std::string names;
    for (const MapRecord& m : MapTable::Instance().Maps())
        if (m.kind == kind) names += (names.empty() ? "" : ", ") + m.name;
    return names;
}

// Rounds to whole milliseconds, so 12.34567 becomes 12.346 in the report.
double Rounded(double seconds) {
    return std::round(seconds * 1000.0) / 1000.0;
}

}  // namespace

// The handlers of --match and --level capture this object's address, so the options must stay
// where they are until the command line is parsed; a copy made before that does not receive the
// values.
void MatchOptions::Register(engine::CommandLine& cli) {
    cli.AddOption("--match", "MODE", "play one match with the player standing still: team, solo or mission",
                  [this](std::string_view v) -> std::optional<std::string> {
                      // A returned string is the error text and nullopt means the value was
                      // accepted; mode is written only after the check, so a bad word leaves it
                      // unchanged.
                      if (v != kTeam && v != kSolo && v != kMission) return "expects team, solo or mission";
                      mode = std::string(v);
                      return std::nullopt;
                  });
    cli.AddText("--map", "NAME",
                "with --match, --play or --autoplay: the map (level1 .. level8, NormalMap0 .. NormalMap6)",
                map);
    cli.AddOption(
        "--level", "K",
        "with --match, --play or --autoplay: the mission level, or the stored level of the deathmatch mode",
        [this](std::string_view v) -> std::optional<std::string> {
            int k = 0;
            // from_chars stops at the first character that is not a digit, so the end pointer is
            // compared too: "12x" parses as 12 but is refused. A number too large for int sets ec,
            // and "-1" parses but fails the range test.
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), k);
            if (ec != std::errc() || end != v.data() + v.size() || k < 0 || k > kMaxLevel)
                return "expects a whole number from 0 to " + std::to_string(kMaxLevel);
            level = k;
            return std::nullopt;
        });
    cli.AddFlag("--json",
                "with --match: the result as one JSON object; with --autoplay: one JSON line per match; with "
                "--range: "
                "one JSON line per weapon",
                json);
    // Only the range is given here. Whether N must be even, or is allowed at all, depends on the
    // mode, which may come later on the command line, so Check decides that.
    cli.AddNumber(
        "--bots", "N",
        "with --match, --play or --autoplay of a team or solo match: N combatants, the player among "
        "them (team: even, sides split evenly; default 8 team, 6 solo)",
        bots, 2, MatchRunner::kMaxCombatants);
    cli.AddFlag("--stats", "with --match: print what the AI did (kills, travel, leaving the mesh)", stats);
    cli.AddFlag("--ai-log", "with --match: print every change of state of every bot, with its reason", aiLog);
}

MatchRunner::MatchRunner(MatchOptions options) : options_(std::move(options)) {}

// Returns the first problem found. The tests build on each other: the map has to exist before its
// kind can be compared, and the kind has to be right before the number of bots is judged.
std::string MatchRunner::Check(const MatchOptions& options) {
    if (!options.requested()) {
        // level is an optional, so "--level 0" without --match is reported too, while bots uses 0
        // for not given.
        if (!options.map.empty() || options.level || options.json || options.stats || options.aiLog ||
            options.bots)
            return "--map, --level, --bots, --json, --stats and --ai-log go with --match (--map, --level, "
                   "--bots "
                   "and --json also with --play and --autoplay)";
        return {};
    }
    if (options.map.empty()) return "--match needs --map NAME";
    const MapRecord::Kind kind = KindOf(options.mode);
    const MapRecord* map = MapTable::Instance().Find(options.map);
    if (!map) return "no map is called '" + options.map + "'; " + options.mode + " maps: " + MapsOfKind(kind);
    if (map->kind != kind)
        return "'" + options.map + "' is not a " + options.mode + " map; " + options.mode +
               " maps: " + MapsOfKind(kind);
    if (options.bots && kind == MapRecord::Kind::Mission) return "--bots goes with team and solo matches";
    // The default 0 passes as even and keeps the map's own number; 7 is refused for a team match
    // but accepted for a solo one.
    if (options.bots % 2 && kind == MapRecord::Kind::Team)
        return "--bots of a team match is even: the sides split evenly";
    return {};
}

// Checks the options again, so a runner built without calling Check first still cannot start a
// match it has no map for. The map name is set before the scene name and isTeamMode are read from
// the rules.
void MatchRunner::Begin(engine::World& world) {
    const std::string problem = Check(options_);
    if (!problem.empty()) throw engine::ContentError(problem);

    GameConst& rules = GameConst::GetInstance();
    rules.currentMapName = options_.map;
    scene_ = rules.GetSceneName();
    ArchiveData& archive = ArchiveData::GetInstance();
    if (options_.mode == kMission) {
        // A mission level goes into the rules for this run only; nothing is written to the profile
        // here, unlike the deathmatch branch below.
        level_ = options_.level.value_or(archive.GetMapLevel(options_.map));
        rules.currentNormalMapLevel = level_;
    } else {
        const char* key = rules.isTeamMode ? ArchiveData::kTeamMode : ArchiveData::kSoloMode;
        // A given level is stored first and then read back, so level_ is the profile's value
        // whether or not --level was used.
        if (options_.level) archive.SetMapLevel(key, *options_.level);
        level_ = archive.GetMapLevel(key);
    }

    RunServices::Ensure(world);
    // The handler captures nothing, so it stays valid after this runner is gone. It writes to
    // standard error, which keeps the log out of a JSON result on standard output.
    if (options_.aiLog)
        engine::AISystem::Get().onStateChange = [](const engine::AIStateChange& change) {
            std::cerr << change.ToString() << "\n";
        };

    engine::SceneManager* scenes = world.GetSystem<engine::SceneManager>();
    if (!scenes) scenes = world.AddSystem(std::make_unique<engine::SceneManager>());
    // Assigned on every call, also with an empty list, so that a list left by an earlier load does
    // not carry over; it has to be set before the load below.
    scenes->leftOutRoots = options_.ui ? std::vector<std::string>{} : MatchScene::ShownRoots();
    Take(scenes->LoadSceneNow(scene_));
}

// Loads nothing and stores nothing: the level comes from what the menus chose, not from
// options_.level. The mode in the options must still fit the scene's controller or Take throws,
// and the report takes its map name from the options.
void MatchRunner::Attach(engine::World& world) {
    engine::Scene& scene = world.ActiveScene();
    scene_ = scene.name();
    const GameConst& rules = GameConst::GetInstance();
    ArchiveData& archive = ArchiveData::GetInstance();
    if (options_.mode == kMission)
        level_ = rules.currentNormalMapLevel;
    else
        level_ = archive.GetMapLevel(rules.isTeamMode ? ArchiveData::kTeamMode : ArchiveData::kSoloMode);
    Take(scene);
}

// Shared last step of Begin and Attach. All parts are checked before anything is changed, so a
// throw leaves the controller untouched. The clock is shortened before Observe, which works out
// the time cap from it.
void MatchRunner::Take(engine::Scene& scene) {
    const MatchScene::Parts parts = MatchScene::Find(scene);
    const std::string where = "scene '" + scene.name() + "'";
    if (!parts.map) throw engine::ContentError(where + ": no MapInfo, so no match can run on it");
    const bool mission = options_.mode == kMission;
    // The null test comes first, so a scene without a controller fails with the same message as
    // one with the controller of the other kind.
    const bool rightKind =
        parts.controller && (mission ? parts.controller->GetComponent<GameControllerNormalMode>() != nullptr
                                     : parts.controller->GetComponent<GameController>() != nullptr);
    if (!rightKind)
        throw engine::ContentError(
            where + ": no " + (mission ? "GameControllerNormalMode" : "GameController") + " for a " +
            options_.mode + " match; a map scene holds its whole match (assets/scenes/README.md)");
    if (!parts.player) throw engine::ContentError(where + ": no player (an FPSPlayer) for the match");
    ShortenClock(parts.controller);
    SetCombatants(parts.controller);
    Observe(parts);
    // Bot lives recorded before this point are dropped, so they do not count in this match's
    // report.
    engine::AISystem::Get().ResetStatistics();
}

// Points the runner at a match and restarts its time budget. A team match with a 300 s clock gets
// a cap of 300 + 60 = 360 s; solo matches and missions get 1800 s.
void MatchRunner::Observe(const MatchScene::Parts& parts) {
    controller_ = parts.controller;
    player_ = parts.player;
    ui_ = parts.ui;
    double limit = kOpenMatchLimit;
    if (GameController* c = parts.controller ? parts.controller->GetComponent<GameController>() : nullptr;
        c && c->IsTeamMode)
        limit = c->totalGameTime + kTeamMatchSlack;
    // Counted in unscaled game time: in a window at any frame rate, and through slow motion.
    timeCap_ = limit;
    played_ = 0;
    // Marks the current frame as already counted, so the time that led up to this match is not
    // charged to it.
    lastFrame_ = engine::Time::frameCount();
}

// Does nothing while the known controller is alive. Once its object is gone and the active scene
// has the match scene's name again, the runner moves over to the new controller.
void MatchRunner::FollowReload() {
    if (controller_.Get() || scene_.empty() || !engine::World::HasCurrent()) return;
    engine::World& world = engine::World::Current();
    // Leaving for the menu ends the run's match; loading the match scene again starts a new one.
    if (world.ActiveScene().name() != scene_) return;
    const MatchScene::Parts parts = MatchScene::Find(world.ActiveScene());
    // The old handle stays empty in this case, so the next call of Finished looks again.
    if (!parts.controller) return;
    ShortenClock(parts.controller);
    SetCombatants(parts.controller);
    Observe(parts);
    // A match that had already finished becomes unfinished again, so Finished can return false
    // after it has returned true.
    ended_ = done_ = hitCap_ = false;
    ++restarts_;
}

void MatchRunner::ShortenClock(engine::GameObject* controller) const {
    // Before the controller's Start, which starts the clock.
    GameController* c = controller ? controller->GetComponent<GameController>() : nullptr;
    // A clock is changed only while the controller is still in state NONE; a match already under
    // way keeps its time.
    if (c && options_.totalGameTime > 0 && c->CurState() == GameStatu::NONE)
        c->totalGameTime = options_.totalGameTime;
}

void MatchRunner::SetCombatants(engine::GameObject* controller) const {
    GameController* c = controller ? controller->GetComponent<GameController>() : nullptr;
    // 0 leaves the controller's own number, and a mission has no GameController, so nothing
    // happens there.
    if (c && options_.bots) c->SetCombatantCount(options_.bots);
}

FPSPlayer* MatchRunner::player() const {
    return player_.Get();
}

engine::GameObject* MatchRunner::ui() const {
    return ui_.Get();
}

// Meant to be called after each frame. The reload test comes before the early return, otherwise a
// retry after the results would go unnoticed. frames_ counts the calls made while the match is
// unfinished and is not reset by a restart.
bool MatchRunner::Finished() {
    FollowReload();
    if (done_) return true;
    ++frames_;
    if (GameController* c = GameController::instance; c && c->finishSequenceDone()) ended_ = true;
    if (GameControllerNormalMode* c = GameControllerNormalMode::instance; c && c->finishSequenceDone())
        ended_ = true;
    done_ = ended_;
    // Time is added once per engine frame: a second call within the same frame finds the same
    // frame number and adds nothing.
    if (engine::Time::frameCount() != lastFrame_) {
        lastFrame_ = engine::Time::frameCount();
        played_ += engine::Time::unscaledGameDeltaTime();
    }
    // The end sequence takes precedence: if it completes on the very frame the cap is reached, the
    // match counts as ended and hitCap_ stays false.
    if (!done_ && played_ >= timeCap_) {
        hitCap_ = true;
        done_ = true;
    }
    return done_;
}

// The duration runs up to the moment of this call, so call it as soon as Finished returns true;
// further frames would lengthen it.
MatchRunner::Report MatchRunner::MakeReport() const {
    Report r;
    r.mode = options_.mode;
    r.map = options_.map;
    r.scene = scene_;
    r.level = level_;
    r.frames = frames_;
    const double now = engine::Time::timeAsDouble();

    // Without a completed end sequence the result is "unfinished" whatever the controller's state;
    // after it, every state other than SUCCESS is a loss.
    auto resultOf = [&](GameStatu s) {
        if (!ended_) return std::string("unfinished");
        return std::string(s == GameStatu::SUCCESS ? "win" : "lose");
    };
    if (GameController* c = GameController::instance) {
        r.result = resultOf(c->curStatu);
        r.duration = Rounded(now - c->matchStartTime());
        r.team1Kills = c->team1Kills;
        r.team2Kills = c->team2Kills;
        for (const PlayerData& p : c->all_players) {
            r.players.push_back({p.id, p.name, p.kills, p.deaths});
            // Id 0 is the player; the kills of all other ids are summed as the bots'.
            if (p.id != 0) r.stats.botKills += p.kills;
        }
        // Relies on the player being the first entry of the list. Each of his deaths is taken as a
        // bot's kill: with 12 bot kills and 5 player deaths, 7 victims were bots.
        const int playerDeaths = c->all_players.empty() ? 0 : c->all_players[0].deaths;
        r.stats.botOnBotKills = r.stats.botKills - playerDeaths;
    } else if (GameControllerNormalMode* m = GameControllerNormalMode::instance) {
        r.result = resultOf(m->curStatu);
        r.duration = Rounded(now - m->matchStartTime());
        // Filled by position, so the order here must follow the fields of Mission.
        r.mission = Mission{m->enemiesCount,   m->eachPerEnemy,      m->enemyHealthAdd,
                            m->enemyGenerated, m->enemyDeathCounter, m->isZombieMode};
        // The enemies' only victim is the player.
        if (FPSPlayer* player = m->m_Player.Get(); player && (player->isDead() || player->activeDie))
            r.stats.botKills = 1;
    } else {
        r.result = "unfinished";
    }

    // Find may give null, in which case the statistics keep their zeros and minBotTravel stays
    // empty.
    if (engine::AISystem* ai = engine::AISystem::Find()) {
        for (const engine::AgentStats& life : ai->agentStats()) {
            // Outside a mission only soldier lives count; a mission counts every kind, zombies
            // included.
            if (!r.mission && life.kind != "soldier") continue;
            // A fall shows up in both figures: a life with 3 off-mesh events that ends below the
            // floor adds 4 here and 1 to falls.
            r.stats.offMeshEvents += life.offMeshEvents + (life.fellBelowFloor ? 1 : 0);
            if (life.fellBelowFloor) ++r.stats.falls;
            if (life.Lifetime(now) >= kLongLife) {
                ++r.stats.longLives;
                // value_or makes the first long life its own minimum: lives that moved 14.2 m and
                // then 3.5 m give 14.2, then 3.5.
                r.stats.minBotTravel =
                    std::min(r.stats.minBotTravel.value_or(life.travelled), life.travelled);
            }
        }
    }
    return r;
}

// ordered_json keeps the keys in the order they are set here. mission and minBotTravel are written
// as null when they have no value, so a reader finds the same keys in every result.
std::string MatchRunner::ToJson(const Report& r) {
    nlohmann::ordered_json j;
    j["mode"] = r.mode;
    j["map"] = r.map;
    j["level"] = r.level;
    j["result"] = r.result;
    j["duration"] = r.duration;
    j["team1Kills"] = r.team1Kills;
    j["team2Kills"] = r.team2Kills;
    j["players"] = nlohmann::ordered_json::array();
    for (const Player& p : r.players)
        j["players"].push_back({{"id", p.id}, {"name", p.name}, {"kills", p.kills}, {"deaths", p.deaths}});
    if (r.mission)
        j["mission"] = {{"enemiesCount", r.mission->enemiesCount},
                        {"eachPerEnemy", r.mission->eachPerEnemy},
                        {"enemyHealthAdd", r.mission->enemyHealthAdd},
                        {"enemyGenerated", r.mission->enemyGenerated},
                        {"enemyDeathCounter", r.mission->enemyDeathCounter},
                        {"zombies", r.mission->zombies}};
    else
        j["mission"] = nullptr;
    nlohmann::ordered_json stats;
    stats["botKills"] = r.stats.botKills;
    // Rounded to centimetres: 3.14159 m is written as 3.14.
    if (r.stats.minBotTravel)
        stats["minBotTravel"] = std::round(*r.stats.minBotTravel * 100.0) / 100.0;
    else
        stats["minBotTravel"] = nullptr;
    stats["offMeshEvents"] = r.stats.offMeshEvents;
    j["stats"] = stats;
    // Without an indent argument dump gives a single line, which the one-line-per-match output
    // needs; it throws if a name is not valid UTF-8.
    return j.dump();
}

std::string MatchRunner::ToText(const Report& r, bool withStats) {
    std::ostringstream out;
    const char* kind = r.mode == kTeam ? "Team match" : r.mode == kSolo ? "Solo match" : "Mission";
    out << fmt::format("{} on {} ({}), level {}: {} after {:.1f} s\n", kind, r.map, r.scene, r.level,
                       r.result, r.duration);
    if (r.mission) {
        const Mission& m = *r.mission;
        out << fmt::format("{}: {} enemies, {} at a time, +{:g} health; {} created, {} killed\n",
                           m.zombies ? "zombies" : "soldiers", m.enemiesCount, m.eachPerEnemy,
                           m.enemyHealthAdd, m.enemyGenerated, m.enemyDeathCounter);
    } else {
        // The same two totals carry different labels: both sides in a team match, the player and
        // the top score in a solo one.
        out << fmt::format("{} {}   {} {}\n", r.mode == kTeam ? "side 1:" : "player:", r.team1Kills,
                           r.mode == kTeam ? "side 2:" : "top:", r.team2Kills);
        // The widths match those of the rows below, so change them together. A name longer than 16
        // characters is not cut and pushes its row to the right.
        out << fmt::format("  {:>2}  {:<16} {:>5} {:>6}\n", "id", "name", "kills", "deaths");
        for (const Player& p : r.players)
            out << fmt::format("  {:>2}  {:<16} {:>5} {:>6}\n", p.id, p.name, p.kills, p.deaths);
    }
    if (withStats) {
        const Stats& s = r.stats;
        out << fmt::format("stats: {} kills by bots ({} of bots); ", s.botKills, s.botOnBotKills);
        if (s.minBotTravel)
            out << fmt::format("the least a bot living {:g} s moved: {:.1f} m ({} such lives); ", kLongLife,
                               *s.minBotTravel, s.longLives);
        else
            out << fmt::format("no bot lived {:g} s; ", kLongLife);
        out << fmt::format("{} off-mesh events, {} falls below the floor; {} frames\n", s.offMeshEvents,
                           s.falls, r.frames);
    }
    return out.str();
}

int MatchRunner::Run(engine::Application& app, const MatchOptions& options) {
    MatchRunner runner(options);
    runner.Begin(app.world());
    // When the application stops by itself, RunFrame returns false and the loop ends without
    // asking Finished, which can leave the result "unfinished".
    while (app.RunFrame())
        if (runner.Finished()) break;
    // Made before the extra frame below, so that frame changes neither the duration nor the
    // scores.
    const Report report = runner.MakeReport();
    if (!app.headless() && !app.quitRequested()) {
        // One more frame, the application's last: the window shows (and --screenshot keeps) what
        // the match ended on.
        app.Quit();
        app.RunFrame();
    }
    if (options.json)
        std::cout << ToJson(report) << "\n";
    else
        std::cout << ToText(report, options.stats);
    // Tested before the result, because a capped match is also "unfinished" and would otherwise
    // get the less exact message. The report has already been printed in both cases.
    if (runner.HitCap()) {
        std::cerr << fmt::format(
            "skirmish: the match did not end within {:.0f} s of game time ({} frames); stopped\n",
            runner.TimeCap(), runner.frames());
        return 3;
    }
    if (report.result == "unfinished") {
        std::cerr << "skirmish: the run ended before the match did\n";
        return 3;
    }
    return 0;
}

MatchRunner::ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skirmish-match-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and pattern holds
    // the real folder name afterwards. If it fails the constructor throws and the destructor does
    // not run, so nothing is removed.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch data folder in " + pattern);
    path_ = pattern;
}

MatchRunner::ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps file system errors from throwing out of the destructor; what
    // cannot be deleted stays in the temporary folder.
    std::filesystem::remove_all(path_, ignored);
}
