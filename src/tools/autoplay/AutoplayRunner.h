#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "frontend/screens/LoadingScenesManager.h"
#include "match/MatchRunner.h"
#include "tools/autoplay/Autopilot.h"
#include "tools/autoplay/ProfileSnapshot.h"
#include "tools/autoplay/ResultsPilot.h"
#include "tools/autoplay/TouchDriver.h"

namespace engine {
class Application;
class CommandLine;
}  // namespace engine

// The autoplay options of the command line:
//   skirmish [--headless] --autoplay --mode team|solo|mission --map NAME [--level K] [--matches N]
//            [--input fingers|mouse|keyboard] [--seed S] [--json] [--data-dir D]
// --mode, --map and --level fill the MatchOptions (the same fields --match fills). --input
// chooses how the autopilot's touches reach the game (TouchDriver's InputStyle); the mouse and
// the keyboard need a window.
//   --from-launch starts at the start-up scene and goes to each match through the menus.
struct AutoplayOptions {
    bool autoplay = false;
    bool fromLaunch = false;
    int matches = 1;
    InputStyle input = InputStyle::Fingers;
    // --mode was written (it fills MatchOptions::mode, which --match and --play fill too).
    bool modeGiven = false;
    bool inputGiven = false;

    void Register(engine::CommandLine& cli, MatchOptions& match);
    // Why the options cannot run; empty when they can.
    static std::string Check(const AutoplayOptions& options, const MatchOptions& match, bool matchGiven);
    // The same once it is known whether the run has a window.
    static std::string CheckWindow(const AutoplayOptions& options, bool headless);
    // "fingers", "mouse", "keyboard".
    static const char* StyleName(InputStyle style);
};

// Whole matches played by the autopilot, one after the other on the same profile: each match is
// the map's scene loaded whole, on-screen parts and all (MatchRunner), the Autopilot plays it
// through the touch controls until the end sequence, the ResultsPilot works the results panel to
// its end button, and the profile is read before and after.
//
// A match passes when it reached its results, the end button was pressed and the profile moved
// exactly as the panel said: money by the total (doubled or not) plus the money cards, tickets by
// the ticket line, the kill and head-shot totals by the match's counts, wins and the mode's level
// by one after a won deathmatch, a mission map's progress to the next level after a win. A
// mission level advances as a player's does: the next match plays the level the last one led to.
class AutoplayRunner {
public:
    struct Outcome {
        std::string mode;
        std::string map;
        int level = 0;
        // "win", "lose" or "unfinished".
        std::string result;
        bool topKiller = false;
        PanelReading panel;
        ProfileSnapshot before;
        ProfileSnapshot after;
        MatchRunner::Report match;
        Autopilot::Stats pilot;
        // The end button was pressed and the menu scene came.
        bool left = false;
        // Every way the run fell short of a passing match; empty when it passed.
        std::vector<std::string> problems;
        long long frames = 0;
        // With --fps-report: the frame rate of the match's play (FrameRateMeter::Text).
        std::string frameRate;
        // From the launch: the scenes made active from where the last match's end led (the
        // launch for the first) to where this one's led, and the windows (UIType names) that
        // opened on the way; the mission's retry button was what left this match.
        bool fromLaunch = false;
        std::vector<std::string> scenes;
        std::vector<std::string> windows;
        bool retried = false;
        bool passed() const { return problems.empty(); }
    };

    // Unscaled game seconds (Time::unscaledGameDeltaTime) the results page may take before the
    // match counts as stuck there: more than every patience of the ResultsPilot together.
    static constexpr double kResultsLimit = 180.0;
    static constexpr const char* kMenuScene = LoadingScenesManager::s_StartScene;

    // Plays one match in the application's world with `options` (ui is forced on), the touches
    // delivered in `input`'s way (Mouse and Keyboard need the application's window: without
    // one the outcome says so and no match is played).
    static Outcome PlayOne(engine::Application& app, MatchOptions options, std::uint32_t seed,
                           InputStyle input = InputStyle::Fingers);
    // The autoplay command: every match, its report on `out`; exit status 0 when every match
    // passed, 1 otherwise. With fromLaunch the app starts at the start-up scene and the
    // MenuPilot taps its way to every match; a lost mission is retried once (except the last
    // match, which leaves for the menu), a won one goes on by its next button.
    static int Run(engine::Application& app, const MatchOptions& match, const AutoplayOptions& options,
                   std::uint32_t seed, std::ostream& out, std::ostream& err);

    // The problems of a finished match, from the panel and the two profile readings.
    static std::vector<std::string> CheckPayment(const Outcome& outcome);

    static nlohmann::ordered_json ToJson(const Outcome& outcome);

private:
    class Journey;
    // Plays a match that `runner` has begun or attached to, from its first frame to the scene its
    // end button (or retry) led to.
    static Outcome PlayMatch(engine::Application& app, MatchRunner& runner, const MatchOptions& options,
                             TouchDriver& touch, std::uint32_t seed, bool retryOnLoss, Journey* journey);
    static int RunFromLaunch(engine::Application& app, const MatchOptions& match,
                             const AutoplayOptions& options, std::uint32_t seed, std::ostream& out,
                             std::ostream& err);
    static int Report(const Outcome& o, int index, int count, bool json, std::ostream& out,
                      std::ostream& err);

public:
    static std::string ToText(const Outcome& outcome, int index, int count);
};
