#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace engine {

// Measures the real time between frames of a run (wall clock, whatever the game clock does) and
// sums it up: the median frame rate and the rate of the slowest twentieth of frames. Warm-up
// frames (the first `skipFrames`) are left out, so loading does not count.
class FrameRateMeter {
public:
    explicit FrameRateMeter(int skipFrames = 30) : skip_(skipFrames) {}

    // Once a frame, after the frame ran.
    void Tick();

    struct Summary {
        int frames = 0;
        double medianFps = 0;
        double slowFps = 0;
        double medianMs = 0;
    };
    Summary Summarize() const;
    // "frame rate: median 143.2 fps (7.0 ms a frame), slowest 5% 98.1 fps, 5400 frames"
    std::string Text() const;

private:
    int skip_;
    int seen_ = 0;
    bool started_ = false;
    std::chrono::steady_clock::time_point last_;
    std::vector<double> seconds_;
};

}  // namespace engine
