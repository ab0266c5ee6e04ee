#pragma once

#include <string>

namespace engine {
class CommandLine;
}
class RunContext;
struct RunOptions;

// `skirmish [--headless] --autoplay --mode MODE --map NAME ...`: whole matches played by the
// autopilot through the touch kit (AutoplayRunner), on a profile of their own unless a data
// folder is named. The mouse and keyboard styles of input need a window.
class AutoplayMode {
public:
    static void AddOptions(engine::CommandLine& cli, RunOptions& options);
    static bool Asked(const RunOptions& options);
    static std::string Check(RunContext& run);
    static int Run(RunContext& run);
};
