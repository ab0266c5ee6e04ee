/*
 * Collects the intervals between Tick calls and reduces them to a median and a slow-end rate.
 * Summarize sorts a copy, so measuring can go on afterwards.
 */
#include "engine/app/FrameRateMeter.h"

#include <algorithm>

#include <fmt/format.h>

namespace engine {

void FrameRateMeter::Tick() {
    const auto now = std::chrono::steady_clock::now();
    // The first Tick only sets the starting time. With a skip of 30, intervals 1 to 30 are dropped
    // and the 31st is stored.
    if (started_ && ++seen_ > skip_) seconds_.push_back(std::chrono::duration<double>(now - last_).count());
    started_ = true;
    last_ = now;
}

FrameRateMeter::Summary FrameRateMeter::Summarize() const {
    Summary s;
    s.frames = static_cast<int>(seconds_.size());
    if (seconds_.empty()) return s;
    std::vector<double> sorted = seconds_;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    // With 100 intervals this is index 95 of the ascending times.
    const double slow = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    s.medianMs = median * 1000;
    s.medianFps = median > 0 ? 1 / median : 0;
    s.slowFps = slow > 0 ? 1 / slow : 0;
    return s;
}

std::string FrameRateMeter::Text() const {
    const Summary s = Summarize();
    return fmt::format("frame rate: median {:.1f} fps ({:.2f} ms a frame), slowest 5% {:.1f} fps, {} frames",
                       s.medianFps, s.medianMs, s.slowFps, s.frames);
}

}  // namespace engine
