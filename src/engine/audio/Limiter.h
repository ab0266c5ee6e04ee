#pragma once

#include <array>
#include <cstdint>

namespace engine {

// A look-ahead peak limiter with a soft knee for the mixer's stereo output, so that a loud moment
// (gunfire, a death, coins all at once) is turned down smoothly instead of clipped.
//
// - Output lags input by kLookAheadFrames (5 ms at 48 kHz): the gain starts falling that long
//   before a peak arrives, so no output sample ever exceeds kCeiling, whatever the input level
//   (non-finite input is read as silence).
// - Soft knee: levels below kThreshold - kKnee / 2 pass unchanged (gain exactly 1); within the
//   knee the gain eases in; above it the output peak is held at kThreshold.
// - The gain falls over the look-ahead window and recovers with a release of about kReleaseSeconds.
// Not thread-safe: one caller (the audio thread) processes blocks in order.
class Limiter {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kLookAheadFrames = 240;
    // In dB below full scale.
    static constexpr float kThresholdDb = -1.0f;
    static constexpr float kKneeDb = 6.0f;
    static constexpr float kReleaseSeconds = 0.12f;
    // The largest absolute sample the limiter lets out (kThresholdDb as a ratio, with headroom
    // for the rounding of the gain's smoothing).
    static constexpr float kCeiling = 0.8913f;

    Limiter();

    // Limits `frames` interleaved stereo frames in place.
    void Process(float* samples, int frames);
    // The gain applied to the last frame processed (1 = untouched).
    float LastGain() const { return lastGain_; }

private:
    // The gain a peak of `peak` needs, by the soft-knee curve.
    static float RequiredGain(float peak);

    // The output lags by kWindow frames and the gain is a kWindow-frame average of minima over
    // kHold frames: every value averaged when a peak comes out has seen that peak.
    static constexpr int kWindow = kLookAheadFrames;
    static constexpr int kHold = kWindow + 1;
    // Delayed input, one stereo frame per slot.
    std::array<float, kWindow * 2> delay_{};
    // The released gain of the last kHold frames, for the running minimum (the hold).
    std::array<float, kHold> held_{};
    // Monotonic queue of frame positions whose gains rise from front to back, for the minimum.
    std::array<std::int64_t, kHold> queue_{};
    int queueHead_ = 0;
    int queueSize_ = 0;
    // The last kWindow held minima, summed for the box filter that smooths the fall.
    std::array<double, kWindow> boxValues_{};
    double boxSum_ = kWindow;
    std::int64_t position_ = 0;
    float released_ = 1;
    float releaseStep_ = 0;
    float lastGain_ = 1;
};

}  // namespace engine
