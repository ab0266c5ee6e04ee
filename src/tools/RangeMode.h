#pragma once

namespace engine {
class CommandLine;
}
class RunContext;
struct RunOptions;

// `skirmish --range [--weapon NAME] [--json]`: the firing range (FiringRange). Headless, every
// weapon (or the one named) fires at the targets and the figures are printed; in a window one
// weapon fires, reloads and kills for a person to watch.
class RangeMode {
public:
    static void AddOptions(engine::CommandLine& cli, RunOptions& options);
    static bool Asked(const RunOptions& options);
    static int Run(RunContext& run);
};
