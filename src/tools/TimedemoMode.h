#pragma once

#include <string>
#include <vector>

class RunContext;
struct RunOptions;

// `skirmish [--headless] --timedemo FILE`: plays a recording back (as --replay does) without
// waiting between frames and without sound, and prints how many frames it drew in how many
// seconds, and the least, median, 99th-percentile and greatest frame time. In a window every frame
// is drawn; headless it times the simulation alone. Exit 1 when the replay drifted from the
// recording (the figures are still printed).
class TimedemoMode {
public:
    struct Figures {
        long long frames = 0;
        double seconds = 0;
        double minMs = 0, medianMs = 0, p99Ms = 0, maxMs = 0;
    };

    static bool Asked(const RunOptions& options);
    static std::string Check(RunContext& run);
    static int Run(RunContext& run);

    // From each frame's time in seconds (nearest-rank percentiles).
    static Figures Summarize(std::vector<double> frameSeconds);
    static std::string ToText(const Figures& f, bool window);
};
