/*
 * Plays a recording back, turns the comparison with what was recorded into an exit status, and
 * holds the checks that recording, replay and timedemo need. The check step loads the file and
 * writes its seed, screen size and a scratch profile into the run's options, because the set-up in
 * RunContext::Run takes them from there afterwards. The run step loads the file again, fills the
 * open settings store with the recorded profile, and only then makes the application and plays.
 */
#include "tools/ReplayMode.h"

#include <iostream>

#include "engine/app/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "tools/RunContext.h"
#include "tools/replay/Recording.h"
#include "tools/replay/ReplayPlayer.h"
#include "tools/replay/StoreDump.h"

void ReplayMode::AddOptions(engine::CommandLine& cli, RunOptions& options) {
    cli.AddText("--record", "FILE",
                "with --play, --autoplay (one match) or the game: record the match (the game: the whole run) "
                "into FILE",
                options.record);
    cli.AddText("--replay", "FILE",
                "play a recording back (window or headless) and check it reaches the same "
                "results and payment",
                options.replay);
    cli.AddText("--timedemo", "FILE",
                "play a recording back as fast as the machine allows and print the frame times",
                options.timedemo);
}

bool ReplayMode::Asked(const RunOptions& options) {
    return !options.replay.empty();
}

std::string ReplayMode::CheckRecord(const RunOptions& o) {
    if (o.record.empty()) return {};
    if (!o.replay.empty() || !o.timedemo.empty()) return "--record goes with neither --replay nor --timedemo";
    // This tests matchGiven rather than match.requested(), since --play fills the match options
    // too and may be recorded.
    if (o.matchGiven || o.range || !o.script.empty() || !o.app.scene.empty())
        return "--record goes with --play, --autoplay or the game, not with --match, --range, --script or "
               "--scene";
    if (o.autoplay.autoplay && o.autoplay.matches != 1)
        return "--record records one match: --autoplay --matches 1";
    return {};
}

std::string ReplayMode::CheckRecording(RunContext& run, const std::string& file) {
    RunOptions& o = run.options();
    if (!o.replay.empty() && !o.timedemo.empty()) return "--replay and --timedemo do not go together";
    if (o.match.requested() || o.range || !o.script.empty() || !o.app.scene.empty())
        return "--replay and --timedemo go with neither --match, --play, --autoplay, --range, --script nor "
               "--scene";
    // Must come before UseScratchProfile below, which fills dataDir itself.
    if (!o.app.dataDir.empty())
        return "a replay plays on a profile of its own, made from the recording: --data-dir does not go with "
               "it";
    // Tests whether a seed was given, not its value, so --seed 0 is refused as well.
    if (o.app.seed) return "a replay plays with the recording's seed: --seed does not go with it";
    Recording rec;
    try {
        rec = Recording::Load(file);
    } catch (const Recording::Error& e) {
        // Only a Recording::Error becomes a refusal (status 2); another exception reaches
        // RunContext::Run, which ends with status 1.
        return e.what();
    }
    // Written only once the load has succeeded, so a refused file leaves the options as they were.
    o.app.seed = rec.setup.seed;
    o.app.width = rec.setup.width;
    o.app.height = rec.setup.height;
    run.UseScratchProfile();
    return {};
}

std::string ReplayMode::Check(RunContext& run) {
    return CheckRecording(run, run.options().replay);
}

int ReplayMode::Run(RunContext& run) {
    const Recording rec = Recording::Load(run.options().replay);
    // The profile has to be in the store before run.App() makes the application that reads it.
    if (!StoreDump::Restore(engine::SettingsStore::Current(), rec.setup.profile)) {
        std::cerr << "skirmish: the recorded profile could not be stored in the replay's own profile\n";
        return 1;
    }
    ReplayPlayer::Prepare(rec);
    ReplayPlayer player(run.App(), rec);
    const ReplayPlayer::Result result = player.Play();
    std::cout << ReplayPlayer::Describe(rec, result);
    return result.Same(rec) ? 0 : 1;
}
