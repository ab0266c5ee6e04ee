#include "tools/AutoplayMode.h"

#include <iostream>

#include "tools/RunContext.h"
#include "tools/autoplay/AutoplayRunner.h"

void AutoplayMode::AddOptions(engine::CommandLine& cli, RunOptions& options) {
    options.autoplay.Register(cli, options.match);
}

bool AutoplayMode::Asked(const RunOptions& options) {
    return options.autoplay.autoplay;
}

std::string AutoplayMode::Check(RunContext& run) {
    const RunOptions& options = run.options();
    if (std::string problem = AutoplayOptions::CheckWindow(options.autoplay, options.app.headless);
        !problem.empty())
        return problem;
    run.UseScratchProfile();
    return {};
}

int AutoplayMode::Run(RunContext& run) {
    const RunOptions& options = run.options();
    return AutoplayRunner::Run(run.App(), options.match, options.autoplay, run.seed(), std::cout, std::cerr);
}
