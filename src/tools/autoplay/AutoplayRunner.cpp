/*
 * Plays whole matches unattended and checks that each one paid into the profile on disk what its
 * results page showed. Run starts matches directly, while RunFromLaunch reaches them by taps
 * through the menus; both hand the frame loop to PlayMatch. There the autopilot plays until the
 * match finishes, then the results pilot works the page until another scene is activated. Profile
 * snapshots taken before and after feed CheckPayment, whose findings join the other problems in
 * the Outcome. Each Outcome is printed by Report and counted by a Tally, which gives the run's
 * exit code.
 */
#include "tools/autoplay/AutoplayRunner.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <utility>

#include <fmt/format.h>

#include "combat/FPSPlayer.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/FrameRateMeter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchKit.h"
#include "engine/scenes/SceneManager.h"
#include "engine/storage/SettingsStore.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/MatchScene.h"
#include "profile/GameConfig.h"
#include "profile/GameConst.h"
#include "tools/GameMode.h"
#include "tools/autoplay/MenuPilot.h"
#include "tools/script/OpenWindows.h"

namespace {

// Upper bound given to --matches, next to a lower bound of 1; Tally::Finish divides by the number
// asked for, so zero must stay out.
constexpr int kMaxMatches = 10000;

// Whatever is neither team nor solo counts as a mission here, an empty mode included, so the mode
// has to be checked before this is asked.
bool IsDeathmatch(const std::string& mode) {
    return mode == "team" || mode == "solo";
}

// Several cards may carry the same prize, so their amounts add up: money 50, grenades 2 and money
// 20 give 70 for "money". A prize with no card gives 0, which lets CheckPayment add the result
// without asking first.
int CardSum(const PanelReading& panel, const std::string& prize) {
    int sum = 0;
    for (const PanelReading::Card& c : panel.cards)
        if (c.prize == prize) sum += c.amount;
    return sum;
}

}  // namespace

// The option callbacks keep `this` and a reference to `match`, so both objects must outlive the
// parsing. A callback returns nothing when it accepts the value and the text of the complaint when
// it refuses it.
void AutoplayOptions::Register(engine::CommandLine& cli, MatchOptions& match) {
    cli.AddFlag("--autoplay",
                "play whole matches with the autopilot through the touch controls (with --mode and --map)",
                autoplay);
    cli.AddOption("--mode", "MODE", "with --autoplay: team, solo or mission",
                  [this, &match](std::string_view v) -> std::optional<std::string> {
                      if (v != "team" && v != "solo" && v != "mission")
                          return "expects team, solo or mission";
                      match.mode = std::string(v);
                      // Remembered apart from match.mode so that Check can refuse --mode when
                      // --autoplay is missing.
                      modeGiven = true;
                      return std::nullopt;
                  });
    cli.AddFlag("--from-launch",
                "with --autoplay: start at the start-up scene and reach each match through the main menu and "
                "the map screen by taps, coming back by the results' buttons",
                fromLaunch);
    cli.AddNumber("--matches", "N", "with --autoplay: matches in a row on the same profile (default 1)",
                  matches, 1, kMaxMatches);
    cli.AddOption("--input", "STYLE",
                  "with --autoplay: fingers (default), mouse (one pointer on the on-screen controls) or "
                  "keyboard (keys, mouse look, clicks); mouse and keyboard need a window",
                  [this](std::string_view v) -> std::optional<std::string> {
                      // The words are compared through StyleName, so the option and the messages
                      // that name a style share one spelling. A new style has to be added to this
                      // list as well as to the switch.
                      for (InputStyle s : {InputStyle::Fingers, InputStyle::Mouse, InputStyle::Keyboard})
                          if (v == StyleName(s)) {
                              input = s;
                              inputGiven = true;
                              return std::nullopt;
                          }
                      return "expects fingers, mouse or keyboard";
                  });
}

const char* AutoplayOptions::StyleName(InputStyle style) {
    switch (style) {
        case InputStyle::Fingers:
            return "fingers";
        case InputStyle::Mouse:
            return "mouse";
        case InputStyle::Keyboard:
            return "keyboard";
    }
    // Reached only by a value outside the enumerators; it gives such a value a name instead of
    // running off the end of the function.
    return "fingers";
}

// An empty string means no objection. Fingers pass without a window; the mouse and keyboard styles
// do not. PlayOne tests for the window again, because it can be called without this check.
std::string AutoplayOptions::CheckWindow(const AutoplayOptions& options, bool headless) {
    if (!options.autoplay || options.input == InputStyle::Fingers || !headless) return {};
    return std::string("--input ") + StyleName(options.input) +
           " needs a window, and this run is headless (--headless, or no display)";
}

// Returns the first conflict found, or an empty string when the options fit together. Without
// --autoplay the options that depend on it are refused, so that a forgotten flag is reported
// instead of the rest being silently ignored.
std::string AutoplayOptions::Check(const AutoplayOptions& options, const MatchOptions& match,
                                   bool matchGiven) {
    if (!options.autoplay) {
        if (options.matches != 1) return "--matches goes with --autoplay";
        if (options.modeGiven) return "--mode goes with --autoplay";
        if (options.inputGiven) return "--input goes with --autoplay";
        if (options.fromLaunch) return "--from-launch goes with --autoplay";
        return {};
    }
    if (matchGiven) return "--autoplay and --match do not go together";
    if (match.mode.empty()) return "--autoplay needs --mode team|solo|mission";
    if (match.map.empty()) return "--autoplay needs --map NAME";
    if (match.stats || match.aiLog) return "--stats and --ai-log go with --match";
    // The map screen has no way to pick a deathmatch level: the profile's own is played.
    if (options.fromLaunch && match.level && IsDeathmatch(match.mode))
        return "--level with --from-launch goes with --mode mission (a deathmatch plays the profile's level)";
    return {};
}

// What the player passed through on the way to and from each match: the scenes as they became
// active and the menu windows as they opened, read once a frame.
class AutoplayRunner::Journey {
public:
    // Compares with what the previous call saw, so it must run once after each frame: of several
    // scenes activated between two calls, only the one active at the call is noted. A window is
    // noted when its name changes to something other than "none". The sequence none, A, A, none, A
    // therefore gives two entries for A.
    void Poll(engine::World& world) {
        if (engine::SceneManager* scenes = world.GetSystem<engine::SceneManager>();
            scenes && scenes->activations() != activations_) {
            activations_ = scenes->activations();
            scenes_.push_back(world.ActiveScene().name());
        }
        const OpenWindows open = OpenWindows::Now();
        for (const std::string* name : {&open.main, &open.popup})
            if (*name != "none" && *name != (name == &open.main ? main_ : popup_)) windows_.push_back(*name);
        // Updated after the comparison above, and also when the window has closed, so that opening
        // the same window again counts as a new entry.
        main_ = open.main;
        popup_ = open.popup;
    }
    // The scenes so far; the last stays, as the first of the next match's way.
    std::vector<std::string> TakeScenes() {
        // With scenes menu, match the caller gets both and "match" stays behind, so the next list
        // begins where this one ended. The clear is needed because a moved-from vector has no
        // guaranteed content.
        std::vector<std::string> taken = std::move(scenes_);
        scenes_.clear();
        if (!taken.empty()) scenes_.push_back(taken.back());
        return taken;
    }
    // Empties the list but leaves main_ and popup_ alone, so a window still open at this moment is
    // not listed again for the next match.
    std::vector<std::string> TakeWindows() { return std::exchange(windows_, {}); }

private:
    std::uint64_t activations_ = 0;
    std::vector<std::string> scenes_;
    std::vector<std::string> windows_;
    std::string main_ = "none";
    std::string popup_ = "none";
};

namespace {

// Nobody sits in front of the window: the match plays on when another window takes the focus
// (a paused run would also hold its videos).
struct PlayOn {
    engine::Application& app;
    // Reads the setting through `app`, which works because `app` is declared first and members are
    // initialised in order of declaration. The constructor's body changes the setting only after
    // this.
    bool was = app.pauseOnFocusLoss();
    explicit PlayOn(engine::Application& a) : app(a) { app.SetPauseOnFocusLoss(false); }
    ~PlayOn() { app.SetPauseOnFocusLoss(was); }
};

// A changed count tells that a scene was activated even when it is the same scene again, as after
// a retry, which comparing scene names would miss. Without a scene manager it stays 0.
std::uint64_t Activations(engine::World& world) {
    engine::SceneManager* scenes = world.GetSystem<engine::SceneManager>();
    return scenes ? scenes->activations() : 0;
}

}  // namespace

// Sets up one match directly in the world, without the menus. The options are taken by value
// because the on-screen UI is forced on for the touch controls. A missing window yields an
// "unfinished" outcome with its reason, so the caller can report and count it like any other
// match.
AutoplayRunner::Outcome AutoplayRunner::PlayOne(engine::Application& app, MatchOptions options,
                                                std::uint32_t seed, InputStyle input) {
    options.ui = true;
    if (input != InputStyle::Fingers && !app.window()) {
        Outcome out;
        out.mode = options.mode;
        out.map = options.map;
        out.result = "unfinished";
        out.problems.push_back(std::string("the ") + AutoplayOptions::StyleName(input) +
                               " style of play needs a window");
        return out;
    }
    // Declared before the touch driver and the match runner, so it is destroyed last and the focus
    // setting comes back only once both are gone.
    PlayOn playOn(app);
    TouchDriver touch(engine::TouchKit::Install(app.world()), input, app.window());
    MatchRunner runner(options);
    runner.Begin(app.world());
    return PlayMatch(app, runner, options, touch, seed, false, nullptr);
}

// Runs a match that `runner` already holds, in two phases within one frame loop: play, then the
// results page. `journey` may be null; when given, it is polled after every frame. Breaking out of
// the loop still leads through the closing steps below, whereas a match without a player returns
// early, with no second snapshot and no payment check.
AutoplayRunner::Outcome AutoplayRunner::PlayMatch(engine::Application& app, MatchRunner& runner,
                                                  const MatchOptions& options, TouchDriver& touch,
                                                  std::uint32_t seed, bool retryOnLoss, Journey* journey) {
    Outcome out;
    out.mode = options.mode;
    out.map = options.map;
    engine::World& world = app.world();
    Autopilot pilot(touch, seed);
    const bool mission = !IsDeathmatch(options.mode);
    // The seed is altered so that the results pilot does not start from the same value as the
    // autopilot, while both still follow from the one seed of the match.
    ResultsPilot results(touch, seed ^ 0x9e3779b9u, mission);
    results.SetRetryOnLoss(retryOnLoss);

    // Taken from the runner and not from the options, where the level may be left unset.
    out.level = runner.level();
    // Both from the file: "paid as shown" means paid on disk, not only in this run's memory.
    std::string unreadable;
    // Has to be read before the first frame of play, since CheckPayment works on differences. When
    // the match was reached through the menus, whatever they changed on the way is already in here
    // and does not count as pay.
    out.before = ProfileSnapshot::FromDisk(out.mode, out.map, unreadable);
    if (!unreadable.empty()) out.problems.push_back(unreadable);
    // The mark for leaving the match: once the results are up, any other count means that a new
    // scene has taken over.
    const std::uint64_t matchScene = Activations(world);
    if (!runner.player()) {
        out.problems.push_back("the match has no player");
        return out;
    }
    std::vector<engine::GameObject*> ui;
    if (runner.ui()) ui.push_back(runner.ui());
    pilot.Begin(*runner.player(), ui, mission);
    // Noted as a problem without ending the match, so the outcome still shows how the match went.
    if (!runner.ui() || !runner.ui()->GetComponentInChildren<engine::TouchJoystick>(true))
        out.problems.push_back("no touch controls in the scene's '" + std::string(MatchScene::kUI) +
                               "' to play with");

    bool playing = true;
    double onResults = 0;
    engine::FrameRateMeter meter;
    while (app.RunFrame()) {
        ++out.frames;
        if (journey) journey->Poll(world);
        if (playing) meter.Tick();
        // The touch driver advances before either pilot acts, so their decisions build on touches
        // already brought up to date for this frame.
        touch.Tick();
        const double now = engine::Time::timeAsDouble();
        if (playing) {
            if (!runner.Finished()) {
                pilot.Act(now, engine::Time::deltaTime());
                continue;
            }
            // Passed once, in the frame where the match is finished. The controls are let go
            // first, then the statistics and the report are taken, while the match scene is still
            // there. The results page is looked at from the next frame on.
            playing = false;
            pilot.Stop();
            out.pilot = pilot.stats();
            out.match = runner.MakeReport();
            out.result = out.match.result;
            if (!runner.ended()) {
                out.problems.push_back("the match did not end within its time limit");
                break;
            }
            if (GameController* c = GameController::instance) out.topKiller = c->IsMaxKiller();
            continue;
        }
        // A scene came in place of the match: the menu, or the match again after a retry.
        if (Activations(world) != matchScene) {
            out.left = true;
            out.retried = results.retried();
            break;
        }
        engine::GameObject* panel = nullptr;
        // Looked up afresh each frame. If both controllers exist, the normal mode's panel replaces
        // the first one.
        if (GameController* c = GameController::instance) panel = c->rt_Finish.Get();
        if (GameControllerNormalMode* c = GameControllerNormalMode::instance) panel = c->rt_Finish.Get();
        if (!panel || !panel->activeInHierarchy()) {
            out.problems.push_back("no results panel opened at the end of the match");
            break;
        }
        // Once the pilot is done the loop only waits for the scene change, which is why the limit
        // below has two different messages.
        if (!results.done()) results.Act(*panel);
        // The limit runs on unscaled time, unlike the match, where the autopilot is given
        // deltaTime.
        onResults += engine::Time::unscaledGameDeltaTime();
        if (onResults > kResultsLimit) {
            out.problems.push_back(
                results.done() ? "the end button did not lead to the menu scene"
                               : std::string("the results page never let the autopilot leave (stuck at ") +
                                     results.stateName() + ")");
            break;
        }
    }
    if (app.options().fpsReport) out.frameRate = meter.Text();
    out.panel = results.reading();
    // Added after the loop because out.pilot is overwritten when play ends; the videos watched
    // during the match and those on the results page give one total.
    out.pilot.videosWatched += results.videosWatched();
    // RunFromLaunch uses one touch driver for all its matches, so a finger still down would carry
    // over into the next menu or match.
    touch.LiftAll();
    // The same string served the first snapshot; without the clear, its message would be reported
    // a second time.
    unreadable.clear();
    out.after = ProfileSnapshot::FromDisk(out.mode, out.map, unreadable);
    if (!unreadable.empty()) out.problems.push_back(unreadable);
    if (const std::size_t lost = engine::SettingsStore::Current().UnsavedCount())
        out.problems.push_back(fmt::format("{} changes of the profile never reached the disk", lost));
    // No result was recorded because the application stopped before the match finished.
    if (out.result.empty()) {
        out.result = "unfinished";
        out.problems.push_back("the run ended before the match did");
    }
    // The payment is compared only after the results page was left for another scene; a match that
    // broke off earlier already carries its own reason.
    if (out.left) {
        for (const std::string& p : out.panel.problems) out.problems.push_back("results panel: " + p);
        for (const std::string& p : CheckPayment(out)) out.problems.push_back(p);
    }
    return out;
}

// Compares the panel with itself and with the change on disk, and returns one sentence per
// mismatch. It relies on a complete panel reading and on both snapshots, so PlayMatch calls it
// only for a match that was left properly.
std::vector<std::string> AutoplayRunner::CheckPayment(const Outcome& o) {
    std::vector<std::string> problems;
    const PanelReading& p = o.panel;
    // `change` is the difference expected, not the final value: 1000 before and 1300 after with a
    // change of 350 is reported as going from 1000 to 1300 where the results say +350.
    auto expect = [&](const char* what, int before, int after, int change) {
        if (after - before != change)
            problems.push_back(fmt::format("{} went from {} to {} where the results say {:+d}", what, before,
                                           after, change));
    };
    const bool deathmatch = IsDeathmatch(o.mode);
    // The top killer's line belongs to deathmatches alone. With 100 for kills, 50 for head shots,
    // 200 for the win and 30 for the top killer, a deathmatch gives 380, or 760 when doubled; a
    // mission gives 350 or 700.
    const int lines = p.killCash + p.headShotCash + p.winCash + (deathmatch ? p.topCash : 0);
    if (p.total != lines * (p.doubled ? 2 : 1))
        problems.push_back(fmt::format("the total x{} is not the sum of the lines ({}){}", p.total, lines,
                                       p.doubled ? " doubled" : ""));
    if ((o.result == "win") != p.win)
        problems.push_back("the panel's title does not show the match's result");
    // Money cards come on top of the total and are not doubled with it: a total of 760 and a money
    // card of 40 must raise the money by 800.
    expect("money", o.before.money, o.after.money, p.total + CardSum(p, "money"));
    expect("tickets", o.before.tickets, o.after.tickets, p.tickets);
    // Consumables move by the cards alone when the pilot spent none of them.
    if (o.pilot.grenades == 0)
        expect("the grenades", o.before.grenades, o.after.grenades, CardSum(p, "grenades"));
    if (o.pilot.medKits == 0)
        expect("the med kits", o.before.medkits, o.after.medkits, CardSum(p, "medkits"));
    expect("the kill total", o.before.kills, o.after.kills, p.kills);
    expect("the head-shot total", o.before.headShots, o.after.headShots, p.headShots);
    if (deathmatch) {
        expect("the wins", o.before.teamWins, o.after.teamWins, p.win ? 1 : 0);
        expect("the mode's level", o.before.modeLevel, o.after.modeLevel, p.win ? 1 : 0);
    } else {
        expect("the wins", o.before.teamWins, o.after.teamWins, 0);
        // Progress never falls and stops at the level count. With progress 3 and a count of 10,
        // winning level 3 gives max(3, min(4, 10)) = 4, a change of 1; winning level 1 again gives
        // max(3, 2) = 3, a change of 0. A loss leaves it as it was.
        const int reached =
            p.win ? std::max(o.before.modeLevel, std::min(o.level + 1, GameConfig::eachMapLevelCount))
                  : o.before.modeLevel;
        expect("the map's progress", o.before.modeLevel, o.after.modeLevel, reached - o.before.modeLevel);
    }
    return problems;
}

// Kills and cash come from the results panel, not from the match report. The pay for winning sits
// under "win" for a deathmatch and under "level" for a mission, with 0 under the other key, so
// both modes have the same set of reward keys.
nlohmann::ordered_json AutoplayRunner::ToJson(const Outcome& o) {
    const PanelReading& p = o.panel;
    const bool deathmatch = IsDeathmatch(o.mode);
    nlohmann::ordered_json j;
    j["mode"] = o.mode;
    j["map"] = o.map;
    j["level"] = o.level;
    j["result"] = o.result;
    j["kills"] = p.kills;
    j["headShots"] = p.headShots;
    j["topKiller"] = o.topKiller;
    j["reward"] = {{"kills", p.killCash},
                   {"headShots", p.headShotCash},
                   {"win", deathmatch ? p.winCash : 0},
                   {"top", deathmatch ? p.topCash : 0},
                   {"level", deathmatch ? 0 : p.winCash},
                   {"total", p.total}};
    j["tickets"] = p.tickets;
    j["doubled"] = p.doubled;
    j["cards"] = nlohmann::ordered_json::array();
    for (const PanelReading::Card& c : p.cards)
        j["cards"].push_back({{"prize", c.prize}, {"amount", c.amount}});
    j["before"] = o.before.ToJson();
    j["after"] = o.after.ToJson();
    // These keys exist only for runs through the menus; a reader of the JSON must expect them to
    // be absent otherwise.
    if (o.fromLaunch) {
        j["scenes"] = o.scenes;
        j["windows"] = o.windows;
        j["retried"] = o.retried;
    }
    return j;
}

// The match report comes first, then the panel's lines, the two profile rows and the autopilot's
// counts. The result printed under "results" is the panel's own, so a disagreement with the match
// stays visible.
std::string AutoplayRunner::ToText(const Outcome& o, int index, int count) {
    const PanelReading& p = o.panel;
    const bool deathmatch = IsDeathmatch(o.mode);
    std::string s = fmt::format("=== match {}/{}: ", index, count);
    s += MatchRunner::ToText(o.match, false);
    s += fmt::format("results: {}\n", p.win ? "win" : "lose");
    s += fmt::format("  kills       x{:<4} +{}\n", p.kills, p.killCash);
    s += fmt::format("  head shots  x{:<4} +{}\n", p.headShots, p.headShotCash);
    s += fmt::format("  {:<11} +{}\n", deathmatch ? "win" : "level", p.winCash);
    if (deathmatch) s += fmt::format("  top killer  +{}\n", p.topCash);
    s += fmt::format("  total       x{}{}\n", p.total, p.doubled ? " (doubled by video)" : "");
    if (!deathmatch) s += fmt::format("  tickets     x{}\n", p.tickets);
    for (const PanelReading::Card& c : p.cards) s += fmt::format("  card        {} {}\n", c.prize, c.amount);
    // The column widths here must stay equal to those in the rows below, or the headings drift
    // away from their numbers.
    s += fmt::format("  {:<8}{:>8}{:>8}{:>9}{:>8}{:>7}{:>10}{:>6}{:>7}\n", "profile", "money", "tickets",
                     "grenades", "medkits", "kills", "headShots", "wins", "level");
    for (const auto& [name, v] : {std::pair{"before", o.before}, std::pair{"after", o.after}})
        s += fmt::format("  {:<8}{:>8}{:>8}{:>9}{:>8}{:>7}{:>10}{:>6}{:>7}\n", name, v.money, v.tickets,
                         v.grenades, v.medkits, v.kills, v.headShots, v.teamWins, v.modeLevel);
    const Autopilot::Stats& a = o.pilot;
    s += fmt::format(
        "  autopilot: {} bursts, {} reloads, {} grenades, {} med kits, {} respawns, revival videos "
        "{} taken / {} declined, {} videos watched\n",
        a.shotsBursts, a.reloads, a.grenades, a.medKits, a.respawns, a.revivalsAccepted, a.revivalsDeclined,
        a.videosWatched);
    if (o.passed())
        s += "  paid as the results say\n";
    else
        for (const std::string& problem : o.problems) s += "  PROBLEM: " + problem + "\n";
    return s;
}

// Text output already lists the problems, so they go to `err` only with JSON, which keeps `out` at
// one JSON object per line. The flush makes each match visible before the next one starts. Returns
// 0 for a passed match and 1 otherwise.
int AutoplayRunner::Report(const Outcome& o, int index, int count, bool json, std::ostream& out,
                           std::ostream& err) {
    if (json)
        out << ToJson(o).dump() << "\n";
    else
        out << ToText(o, index, count);
    if (!o.frameRate.empty()) err << fmt::format("match {}: {}\n", index, o.frameRate);
    out.flush();
    if (!o.passed() && json)
        for (const std::string& p : o.problems) err << fmt::format("match {}: {}\n", index, p);
    return o.passed() ? 0 : 1;
}

namespace {

// The run's summary line, over every match played.
struct Tally {
    int failed = 0, wins = 0, finished = 0, kills = 0, played = 0;
    double duration = 0;

    void Add(const AutoplayRunner::Outcome& o) {
        ++played;
        if (!o.passed()) ++failed;
        if (o.result != "unfinished") ++finished;
        if (o.result == "win") ++wins;
        // The scoreboard's count, which stands even when no results page came; a mission has
        // none, its page counts the kills.
        if (!o.match.players.empty())
            kills += o.match.players.front().kills;
        else
            kills += o.panel.kills + o.panel.headShots;
        duration += o.match.duration;
    }
    // `asked` matches were asked for; those never played count as not paid.
    int Finish(int asked, const MatchOptions& match, std::ostream& out, std::ostream& err) const {
        const int missing = asked - played;
        const int n = asked;
        const std::string summary = fmt::format(
            "autoplay: {} {} on {}: {}/{} finished, {} won ({:.0f}%), {:.1f} kills (scoreboard) and {:.1f} s "
            "a match, {} not paid as shown\n",
            n, match.mode, match.map, finished, n, wins, 100.0 * wins / n, double(kills) / n, duration / n,
            failed + missing);
        (match.json ? err : out) << summary;
        return failed + missing == 0 ? 0 : 1;
    }
};

void LastFrame(engine::Application& app) {
    // Skipped when there is no window to show, or when the application has already been told to
    // quit.
    if (!app.headless() && !app.quitRequested()) {
        // One more frame, the application's last: the window shows (and --screenshot keeps)
        // where the last match led.
        app.Quit();
        app.RunFrame();
    }
}

}  // namespace

int AutoplayRunner::Run(engine::Application& app, const MatchOptions& match, const AutoplayOptions& options,
                        std::uint32_t seed, std::ostream& out, std::ostream& err) {
    if (options.fromLaunch) return RunFromLaunch(app, match, options, seed, out, err);
    Tally tally;
    MatchOptions next = match;
    for (int i = 1; i <= options.matches; ++i) {
        // Each match gets its own seed, which can be worked out again from the run's: with seed 0,
        // match 1 uses 7919 and match 2 uses 15838. The arithmetic is unsigned, so a large seed
        // wraps around harmlessly.
        Outcome o = PlayOne(app, next, seed + static_cast<std::uint32_t>(i) * 7919u, options.input);
        Report(o, i, options.matches, match.json, out, err);
        tally.Add(o);
        // The same profile goes on; a mission goes on at the level the last one led to.
        next.level.reset();
        if (!IsDeathmatch(match.mode)) next.level = GameConst::GetInstance().currentNormalMapLevel;
        if (app.quitRequested()) break;
    }
    LastFrame(app);
    return tally.Finish(options.matches, match, out, err);
}

// One world, touch driver and journey serve the whole run, as each match starts from where the
// previous one left the game. A pass of the loop goes through the menus unless a retry has already
// loaded the match, plays it, and reports it. A retry uses up one of the matches asked for.
int AutoplayRunner::RunFromLaunch(engine::Application& app, const MatchOptions& match,
                                  const AutoplayOptions& options, std::uint32_t seed, std::ostream& out,
                                  std::ostream& err) {
    PlayOn playOn(app);
    engine::World& world = app.world();
    GameMode::Start(app);
    TouchDriver touch(engine::TouchKit::Install(world), options.input, app.window());
    Journey journey;
    // Polled before the first frame, so that the scene the game starts in is on record before the
    // menus move on.
    journey.Poll(world);
    Tally tally;
    MatchOptions shown = match;
    shown.ui = true;
    bool retrying = false;
    for (int i = 1; i <= options.matches && !app.quitRequested(); ++i) {
        const std::uint32_t matchSeed = seed + static_cast<std::uint32_t>(i) * 7919u;
        std::string problem;
        if (!retrying) {
            // Only the first match picks its level; the next ones play where the last one led.
            MenuPilot menu(touch, match.mode, match.map, i == 1 ? match.level : std::nullopt);
            // Arrival and a menu problem are tested before RunFrame, so no further frame passes
            // once either is known. If the application stops first, neither is set, and the
            // message below says that the run ended in the menus.
            while (!menu.arrived() && menu.problem().empty() && app.RunFrame()) {
                journey.Poll(world);
                touch.Tick();
                menu.Act(world, engine::Time::unscaledGameDeltaTime());
            }
            if (!menu.arrived())
                problem = menu.problem().empty() ? "the run ended in the menus" : menu.problem();
        }
        const GameConst& rules = GameConst::GetInstance();
        // Also tested after a retry, because the match about to be played must be on the map asked
        // for in either case.
        if (problem.empty() && rules.currentMapName != match.map)
            problem = "the map screen started '" + rules.currentMapName + "', not '" + match.map + "'";
        Outcome o;
        if (problem.empty()) {
            MatchRunner runner(shown);
            // Attach takes the place of Begin here, because the menus or the retry button have
            // already started the match.
            runner.Attach(world);
            // A lost mission is played again once by its retry button; the last match leaves for
            // the menu.
            const bool retryOnLoss = !IsDeathmatch(match.mode) && !retrying && i < options.matches;
            o = PlayMatch(app, runner, shown, touch, matchSeed, retryOnLoss, &journey);
            // Levels count from 0 inside and from 1 in the message, hence the added ones. Only the
            // first match can differ from the request, as later ones do not ask for a level.
            if (i == 1 && match.level && o.level != *match.level)
                o.problems.push_back(
                    fmt::format("level {} was not open on the map screen; level {} was played",
                                *match.level + 1, o.level + 1));
        } else {
            o.mode = match.mode;
            o.map = match.map;
            o.result = "unfinished";
            o.problems.push_back(problem);
        }
        o.fromLaunch = true;
        // Taken after every match, even one that was not reached, so each outcome holds just its
        // own part of the way.
        o.scenes = journey.TakeScenes();
        o.windows = journey.TakeWindows();
        Report(o, i, options.matches, match.json, out, err);
        tally.Add(o);
        // Set from the outcome, not from the wish in retryOnLoss: the menus are skipped only if
        // the retry button was really used.
        retrying = o.retried;
        // Nothing after a run that could not reach its match or leave it would go better.
        if (!problem.empty() || !o.left) break;
    }
    LastFrame(app);
    return tally.Finish(options.matches, match, out, err);
}
