/*
 * Plays matches by autopilot and turns the result into an exit code. Check refuses unsuitable
 * options before it asks for the scratch profile, and Run then takes one of two paths. With a
 * record file it plays a single match itself, inside a recorder's lifetime; otherwise
 * AutoplayRunner::Run does the whole job and its return value is the exit code.
 */
#include "tools/AutoplayMode.h"

#include <iostream>
#include <string>

#include "engine/app/Application.h"
#include "tools/RunContext.h"
#include "tools/autoplay/AutoplayRunner.h"
#include "tools/replay/ReplayRecorder.h"

void AutoplayMode::AddOptions(engine::CommandLine& cli, RunOptions& options) {
    options.autoplay.Register(cli, options.match);
}

bool AutoplayMode::Asked(const RunOptions& options) {
    return options.autoplay.autoplay;
}

std::string AutoplayMode::Check(RunContext& run) {
    const RunOptions& options = run.options();
    // A non-empty text is the reason to refuse, and it returns before the scratch profile is
    // requested; the empty string at the end means go ahead.
    if (std::string problem = AutoplayOptions::CheckWindow(options.autoplay, options.app.headless);
        !problem.empty())
        return problem;
    run.UseScratchProfile();
    return {};
}

int AutoplayMode::Run(RunContext& run) {
    const RunOptions& options = run.options();
    if (!options.record.empty()) {
        // One match (the checks hold --matches to 1), recorded as it is played.
        engine::Application& app = run.App();
        // Built before PlayOne, with the same match options and seed, so that it exists for the
        // whole match.
        ReplayRecorder recorder(app, options.match, run.seed(),
                                std::string("autoplay ") + AutoplayOptions::StyleName(options.autoplay.input),
                                options.record);
        const AutoplayRunner::Outcome outcome =
            AutoplayRunner::PlayOne(app, options.match, run.seed(), options.autoplay.input);
        // An outcome without a result has nothing to report, so the recording then gets no note.
        if (!outcome.match.result.empty()) recorder.NoteReport(MatchRunner::ToText(outcome.match, false));
        recorder.Finish();
        if (options.match.json)
            std::cout << AutoplayRunner::ToJson(outcome).dump() << "\n";
        else
            std::cout << AutoplayRunner::ToText(outcome, 0, 1);
        // Problems go to the error stream, which keeps the JSON on standard output parseable.
        for (const std::string& p : outcome.problems) std::cerr << "autoplay: " << p << "\n";
        return outcome.passed() ? 0 : 1;
    }
    return AutoplayRunner::Run(run.App(), options.match, options.autoplay, run.seed(), std::cout, std::cerr);
}
