/*
 * Picks one run mode from the command line and returns its status as the exit code. The modes sit
 * in a table of function pointers, split by how they read their arguments: main looks among the
 * Words modes first, then calls ReadOptions, and only then looks among the Options modes.
 */
#include <algorithm>
#include <iterator>
#include <optional>

#include "tools/AutoplayMode.h"
#include "tools/GameMode.h"
#include "tools/MatchMode.h"
#include "tools/PlayMode.h"
#include "tools/ProfileMode.h"
#include "tools/RangeMode.h"
#include "tools/ReplayMode.h"
#include "tools/RunContext.h"
#include "tools/RunMode.h"
#include "tools/SceneViewerMode.h"
#include "tools/ScriptMode.h"
#include "tools/TimedemoMode.h"

namespace {

using Reads = RunMode::Reads;

// The first mode the command line asks for runs; the game is asked for when no other is.
constexpr RunMode kRunModes[] = {
    {"profile", Reads::Words, nullptr, ProfileMode::Asked, nullptr, ProfileMode::Run},
    {"replay", Reads::Options, ReplayMode::AddOptions, ReplayMode::Asked, ReplayMode::Check, ReplayMode::Run},
    {"timedemo", Reads::Options, nullptr, TimedemoMode::Asked, TimedemoMode::Check, TimedemoMode::Run},
    {"script", Reads::Options, ScriptMode::AddOptions, ScriptMode::Asked, ScriptMode::Check, ScriptMode::Run},
    {"play", Reads::Options, PlayMode::AddOptions, PlayMode::Asked, PlayMode::Check, PlayMode::Run},
    {"autoplay", Reads::Options, AutoplayMode::AddOptions, AutoplayMode::Asked, AutoplayMode::Check,
     AutoplayMode::Run},
    {"match", Reads::Options, MatchMode::AddOptions, MatchMode::Asked, MatchMode::Check, MatchMode::Run},
    {"range", Reads::Options, RangeMode::AddOptions, RangeMode::Asked, nullptr, RangeMode::Run},
    {"scene viewer", Reads::Options, nullptr, SceneViewerMode::Asked, SceneViewerMode::Check,
     SceneViewerMode::Run},
    {"game", Reads::Options, nullptr, GameMode::Asked, GameMode::Check, GameMode::Run},
};

// Row order is priority: when both replay and play are asked for, replay runs. Null means that no
// mode of this kind was asked for. The result points into the constexpr table, so it stays valid
// for the whole run.
const RunMode* Asked(const RunOptions& options, Reads reads) {
    auto it = std::ranges::find_if(kRunModes,
                                   [&](const RunMode& m) { return m.reads == reads && m.asked(options); });
    return it == std::end(kRunModes) ? nullptr : &*it;
}

}  // namespace

int main(int argc, char** argv) {
    RunContext run(argc, argv);
    // A Words mode runs and returns here, before ReadOptions is reached.
    if (const RunMode* command = Asked(run.options(), Reads::Words)) return command->run(run);
    // A value is an exit status that ends the program before an Options mode starts; an empty
    // optional lets it go on.
    if (std::optional<int> status = run.ReadOptions(kRunModes)) return *status;
    // The game is asked for when no other mode is, so one always runs.
    return run.Run(*Asked(run.options(), Reads::Options));
}
