#pragma once

#include <string>

namespace engine {
class CommandLine;
}
class RunContext;
struct RunOptions;

// `skirmish [--headless] --script FILE [--data-dir D] [--seed S]`: the scripted UI driver. The
// game starts as a player starts it (GameMode::Start) and the script's commands (ScriptParser,
// ScriptDriver) run on it one a line; queries print on standard output and the log goes to
// standard error. The run ends with the script: 0 when every command did what it says, 1 at the
// first that did not (its line and why on standard error), or at a line that cannot be read
// (nothing runs then). A script file that cannot be read is refused like a bad option (2).
class ScriptMode {
public:
    static void AddOptions(engine::CommandLine& cli, RunOptions& options);
    static bool Asked(const RunOptions& options);
    static std::string Check(RunContext& run);
    static int Run(RunContext& run);
};
