#pragma once

#include <string>

namespace engine {
class CommandLine;
}
class RunContext;
struct RunOptions;

// `skirmish --play MODE --map NAME`: the match in the window for a person, by touch (the mouse
// acting as a finger on the on-screen controls) or by keyboard and mouse look. The pointer is
// free while there is something to tap (dead, results); after the results' end button the menu
// scene shows until the window closes. Needs a window; plays on the person's own profile.
class PlayMode {
public:
    static void AddOptions(engine::CommandLine& cli, RunOptions& options);
    static bool Asked(const RunOptions& options);
    static std::string Check(RunContext& run);
    static int Run(RunContext& run);
};
