#pragma once

#include <string>

namespace engine {
class CommandLine;
}
class RunContext;
struct RunOptions;

// `skirmish [--headless] --match MODE --map NAME ...`: one match with the player standing still
// (MatchRunner), reported as text or JSON, on a profile of its own unless a data folder is named.
class MatchMode {
public:
    static void AddOptions(engine::CommandLine& cli, RunOptions& options);
    static bool Asked(const RunOptions& options);
    static std::string Check(RunContext& run);
    static int Run(RunContext& run);
};
