#pragma once

#include <string>

namespace engine {
class CommandLine;
}
class RunContext;
struct RunOptions;

// One way the program runs. main() keeps the modes in a table; the first one the command line
// asks for runs.
struct RunMode {
    // A mode of words ("skirmish profile show") reads the words after its command itself and
    // takes none of the shared set-up; the others share the options and the set-up (RunContext).
    enum class Reads { Words, Options };

    const char* name;
    Reads reads;
    // Adds the mode's own options to the command line; null when it has none.
    void (*addOptions)(engine::CommandLine& cli, RunOptions& options);
    // Whether the command line asks for this mode (a mode of words: before any option is read).
    bool (*asked)(const RunOptions& options);
    // Once it is known whether the run has a window: why the options cannot run this mode (empty
    // when they can). It also settles what they leave open (the frames of a headless run, a
    // profile of its own). Null: nothing to check.
    std::string (*check)(RunContext& run);
    // Runs the mode and returns the exit status. Broken content (engine::ContentError) and a
    // window that cannot open may be thrown: the caller reports them.
    int (*run)(RunContext& run);
};
