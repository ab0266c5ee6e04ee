#pragma once

#include <string>

namespace engine {
class CommandLine;
}
class RunContext;
struct RunOptions;

// `skirmish [--headless] --replay FILE`: plays a recorded match (or run of the game) back, in
// the window or headless, on a profile of its own that holds the recorded profile (the player's
// own is never read or written), and prints the match's report, what it paid into the profile and
// whether both, and the world's hash at every recorded second, came out as recorded (the first
// second that did not is named). Exit 0 when all did, 1 when not, 2 for a file that is no
// recording. Also registers --record and --timedemo.
class ReplayMode {
public:
    static void AddOptions(engine::CommandLine& cli, RunOptions& options);
    static bool Asked(const RunOptions& options);
    static std::string Check(RunContext& run);
    static int Run(RunContext& run);

    // The checks --replay and --timedemo share, for the recording in `file`: it is loaded (a bad
    // file is refused with its message), and the run takes its seed, screen size and a scratch
    // profile.
    static std::string CheckRecording(RunContext& run, const std::string& file);
    // Why --record cannot go with the options; empty when it can.
    static std::string CheckRecord(const RunOptions& options);
};
