#pragma once

class RunContext;
struct RunOptions;

// `skirmish [--data-dir DIR] [--assets DIR] profile show|export FILE|import FILE`: the profile
// tool (ProfileTool) for players and support. A mode of words: the two folder options may come
// before or after "profile", every other word goes to the tool; it opens the settings store
// itself, so it shares no set-up.
class ProfileMode {
public:
    static bool Asked(const RunOptions& options);
    static int Run(RunContext& run);
};
