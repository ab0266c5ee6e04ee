/*
 * Lets a person play a match in a window. Run sets the match up through MatchRunner, then drives
 * the frames itself; after each one it updates the optional recording and decides whether the
 * mouse steers the view or is free to tap. The loop goes on after the match has ended, until
 * RunFrame returns false.
 */
#include "tools/PlayMode.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "combat/FPSPlayer.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/FrameRateMeter.h"
#include "engine/input/TouchKit.h"
#include "match/MatchRunner.h"
#include "tools/RunContext.h"
#include "tools/replay/ReplayRecorder.h"

void PlayMode::AddOptions(engine::CommandLine& cli, RunOptions& options) {
    cli.AddOption("--play", "MODE", "play a match in the window: team, solo or mission (with --map, --level)",
                  [&options](std::string_view v) -> std::optional<std::string> {
                      // An unknown mode is refused before anything is written, so neither the
                      // match mode nor the play flag changes.
                      if (v != "team" && v != "solo" && v != "mission")
                          return "expects team, solo or mission";
                      options.match.mode = std::string(v);
                      options.play = true;
                      return std::nullopt;
                  });
}

bool PlayMode::Asked(const RunOptions& options) {
    return options.play;
}

std::string PlayMode::Check(RunContext& run) {
    if (run.options().app.headless)
        return "--play needs a window, and this run is headless (--headless, or no display)";
    return {};
}

int PlayMode::Run(RunContext& run) {
    engine::Application& app = run.App();
    MatchOptions match = run.options().match;
    // Set on a local copy before the recorder and the runner are built, so both get the same
    // options and the run's own options stay untouched.
    match.ui = true;
    std::optional<ReplayRecorder> recorder;
    if (!run.options().record.empty()) recorder.emplace(app, match, run.seed(), "play", run.options().record);
    MatchRunner runner(match);
    runner.Begin(app.world());
    // Remembered after Begin, as the name to compare against later: a different active scene means
    // the match has been left.
    const std::string matchScene = app.world().ActiveScene().name();
    bool reported = false;
    engine::TouchKit* kit = engine::TouchKit::Current();
    engine::FrameRateMeter meter;
    while (app.RunFrame()) {
        meter.Tick();
        // Follows a reload of the match (RETRY); the player is gone once the results lead to
        // the menu.
        const bool finished = runner.Finished();
        // Once finished, the recorder is left alone, although frames keep running in the next
        // scene. The report is noted once, on the first frame that finds the match finished, and
        // before the scene check, so a change of scene in that same frame doesn't lose it.
        if (recorder && !recorder->finished()) {
            if (finished && !reported) {
                reported = true;
                recorder->NoteReport(MatchRunner::ToText(runner.MakeReport(), false));
            }
            // The recording is the match: it ends where the results lead away from it.
            if (app.world().ActiveScene().name() != matchScene) recorder->Finish();
        }
        FPSPlayer* player = runner.player();
        // Mouse look needs a living player in a match that hasn't ended. The pointer is fetched
        // anew each frame and tested for null before use.
        const bool playing = !runner.ended() && player && !player->isDead() && !player->activeDie;
        // The kit is called only when the state differs, not on every frame.
        if (kit && kit->mouseLookEnabled() != playing) kit->SetMouseLookEnabled(playing);
    }
    // Covers a window closed in the middle of a match, when no change of scene has ended the
    // recording.
    if (recorder) recorder->Finish();
    if (app.options().fpsReport) std::cerr << meter.Text() << "\n";
    return 0;
}
