#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tools/replay/Recording.h"

namespace engine {
class Application;
}

// Plays a recording back in the application's world: the same match is begun on the same
// options, then every recorded frame is stepped by its recorded delta with its recorded inputs:
// the UI inputs fed when they came (between frames, or at the frame's start), the touch kit's
// latched state played over the kit's own (TouchKit::SetPlayback), the recorded audio clock, and
// the recorded pauses. The window's own pointer and keys are shut out. At every recorded second
// the world's hash is checked against the recording's; the first that differs is the drift.
//
// The caller sets up what the run itself takes from the recording before making the
// application: the seed, the screen size, the device language and clock (Prepare) and a profile
// of its own holding the recorded one (a replay never touches the player's profile).
class ReplayPlayer {
public:
    struct Result {
        long long frames = 0;
        int hashesChecked = 0;
        // The first recorded second whose hash differed, and its frame.
        std::optional<int> driftSecond;
        long long driftFrame = 0;
        // As the recording's ending holds them.
        std::string report;
        std::string payment;
        // The run ended (the window was closed) before the recording did.
        bool cut = false;
        bool Same(const Recording& rec) const {
            return !driftSecond && !cut && report == rec.ending.report && payment == rec.ending.payment;
        }
    };

    // The device clock and language as recorded; before the application is made.
    static void Prepare(const Recording& recording);

    ReplayPlayer(engine::Application& app, const Recording& recording);
    // `begun` runs once the match has begun, before the first frame; `afterFrame` after every
    // frame (a timedemo times them).
    Result Play(const std::function<void()>& afterFrame = {}, const std::function<void()>& begun = {});

    // The lines a replay prints: the report, the payment, and how it compares with the recording.
    static std::string Describe(const Recording& recording, const Result& result);

private:
    const Recording::Frame& Current() const { return recording_.frames[current_]; }

    engine::Application& app_;
    const Recording& recording_;
    std::size_t current_ = 0;
};
