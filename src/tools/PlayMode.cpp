#include "tools/PlayMode.h"

#include <iostream>
#include <optional>
#include <string_view>

#include "combat/FPSPlayer.h"
#include "engine/app/Application.h"
#include "engine/app/CommandLine.h"
#include "engine/app/FrameRateMeter.h"
#include "engine/input/TouchKit.h"
#include "match/MatchRunner.h"
#include "tools/RunContext.h"

void PlayMode::AddOptions(engine::CommandLine& cli, RunOptions& options) {
    cli.AddOption("--play", "MODE", "play a match in the window: team, solo or mission (with --map, --level)",
                  [&options](std::string_view v) -> std::optional<std::string> {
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
    match.ui = true;
    MatchRunner runner(match);
    runner.Begin(app.world());
    engine::TouchKit* kit = engine::TouchKit::Current();
    engine::FrameRateMeter meter;
    while (app.RunFrame()) {
        meter.Tick();
        // Follows a reload of the match (RETRY); the player is gone once the results lead to
        // the menu.
        runner.Finished();
        FPSPlayer* player = runner.player();
        const bool playing = !runner.ended() && player && !player->isDead() && !player->activeDie;
        if (kit && kit->mouseLookEnabled() != playing) kit->SetMouseLookEnabled(playing);
    }
    if (app.options().fpsReport) std::cerr << meter.Text() << "\n";
    return 0;
}
