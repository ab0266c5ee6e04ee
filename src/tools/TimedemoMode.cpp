/*
 * Plays a recording back at full speed, measures the time between frames and prints a summary. The
 * check reuses the replay's own, so seed, screen size and scratch profile come from the recording.
 * During play one callback collects the times; Summarize then turns them into figures and ToText
 * into a line. The exit status depends on whether the replay matched the recording, not on its
 * speed.
 */
#include "tools/TimedemoMode.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>

#include <fmt/format.h>

#include "engine/app/Application.h"
#include "engine/storage/SettingsStore.h"
#include "tools/ReplayMode.h"
#include "tools/RunContext.h"
#include "tools/replay/Recording.h"
#include "tools/replay/ReplayPlayer.h"
#include "tools/replay/StoreDump.h"

bool TimedemoMode::Asked(const RunOptions& options) {
    return !options.timedemo.empty();
}

std::string TimedemoMode::Check(RunContext& run) {
    if (std::string problem = ReplayMode::CheckRecording(run, run.options().timedemo); !problem.empty())
        return problem;
    // As fast as it goes: the recorded deltas still drive the clock.
    run.options().app.fixedStep = true;
    return {};
}

// Takes its own copy of the times because it sorts them. With no frames it returns all zeros
// before front() and back() are reached, which need at least one element.
TimedemoMode::Figures TimedemoMode::Summarize(std::vector<double> s) {
    Figures f;
    f.frames = static_cast<long long>(s.size());
    if (s.empty()) return f;
    for (double v : s) f.seconds += v;
    std::sort(s.begin(), s.end());
    // The rank counts from 1, hence the minus 1 for the index. With 10 times, the median has rank
    // ceil(5) = 5, the fifth smallest, and the 99th percentile ceil(9.9) = 10, the largest. The
    // lower bound of 1 keeps the index from wrapping below zero.
    auto rank = [&](double p) {
        std::size_t i = static_cast<std::size_t>(std::ceil(p * static_cast<double>(s.size())));
        return s[std::clamp<std::size_t>(i, 1, s.size()) - 1] * 1000.0;
    };
    f.minMs = s.front() * 1000.0;
    f.medianMs = rank(0.5);
    f.p99Ms = rank(0.99);
    f.maxMs = s.back() * 1000.0;
    return f;
}

std::string TimedemoMode::ToText(const Figures& f, bool window) {
    // The rate is the mean over the whole run, frames divided by seconds; with no time measured it
    // prints 0 instead of dividing by zero.
    return fmt::format(
        "timedemo ({}): {} frames in {:.2f} s = {:.1f} fps; frame time min {:.3f} ms, median {:.3f} ms, "
        "99th percentile {:.3f} ms, max {:.3f} ms\n",
        window ? "drawn in the window" : "headless, simulation only", f.frames, f.seconds,
        f.seconds > 0 ? static_cast<double>(f.frames) / f.seconds : 0.0, f.minMs, f.medianMs, f.p99Ms,
        f.maxMs);
}

int TimedemoMode::Run(RunContext& run) {
    const Recording rec = Recording::Load(run.options().timedemo);
    if (!StoreDump::Restore(engine::SettingsStore::Current(), rec.setup.profile)) {
        std::cerr << "skirmish: the recorded profile could not be stored in the timedemo's own profile\n";
        return 1;
    }
    // Follows the same order as ReplayMode::Run: the profile is restored and the replay prepared
    // before run.App() makes the application.
    ReplayPlayer::Prepare(rec);
    engine::Application& app = run.App();
    std::vector<double> times;
    // Reserved up front to keep reallocation out of the times being measured.
    times.reserve(rec.frames.size());
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    ReplayPlayer player(app, rec);
    // The first callback stores the time since `last` and starts the next interval. The second
    // only moves `last` forward, so what went before it is left out of the next frame's time.
    const ReplayPlayer::Result result = player.Play(
        [&] {
            const Clock::time_point now = Clock::now();
            times.push_back(std::chrono::duration<double>(now - last).count());
            last = now;
        },
        [&] { last = Clock::now(); });
    // Printed before the comparison, so a replay that drifted still shows its figures.
    std::cout << TimedemoMode::ToText(Summarize(std::move(times)), !app.headless());
    if (!result.Same(rec)) {
        std::cout << ReplayPlayer::Describe(rec, result);
        return 1;
    }
    return 0;
}
