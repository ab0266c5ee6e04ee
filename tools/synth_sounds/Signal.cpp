/*
 * Mixes, levels and trims float sample buffers in place. Add turns seconds into a frame and hands
 * over to AddFrames, which sums one buffer into another; Normalize measures with Peak and applies
 * Scale; TrimTail ends with FadeOut. Samples lie interleaved by channel, so a resize must keep
 * whole frames.
 */
#include "Signal.h"

#include <algorithm>

namespace synth {

void Signal::Add(const Signal& other, double atSeconds, float gainLeft, float gainRight, bool wrap) {
    auto frame = static_cast<std::ptrdiff_t>(std::llround(atSeconds * kRate));
    // A negative start counts back from the end: -0.5 s in a 4 s loop lands at 3.5 s. Without wrap
    // it is clamped to 0.
    if (frame < 0 && wrap) frame += static_cast<std::ptrdiff_t>(frames());
    AddFrames(other, static_cast<std::size_t>(std::max<std::ptrdiff_t>(frame, 0)), gainLeft, gainRight, wrap);
}

void Signal::AddFrames(const Signal& other, std::size_t atFrame, float gainLeft, float gainRight, bool wrap) {
    const std::size_t n = frames();
    if (n == 0) return;
    for (std::size_t i = 0; i < other.frames(); ++i) {
        std::size_t f = atFrame + i;
        if (f >= n) {
            if (!wrap) break;
            f %= n;
        }
        for (int ch = 0; ch < channels_; ++ch) {
            float s = other.at(i, other.channels() == 1 ? 0 : std::min(ch, other.channels() - 1));
            at(f, ch) += s * (ch == 0 ? gainLeft : gainRight);
        }
    }
}

void Signal::Scale(float gain) {
    for (float& s : data_) s *= gain;
}

float Signal::Peak() const {
    float p = 0;
    for (float s : data_) p = std::max(p, std::abs(s));
    return p;
}

void Signal::Normalize(float peak) {
    float p = Peak();
    if (p > 1e-9f) Scale(peak / p);
}

void Signal::SoftClip(float drive) {
    // Dividing by tanh(drive) maps an input of 1 back to 1, so drive must not be zero.
    float norm = std::tanh(drive);
    for (float& s : data_) s = std::tanh(s * drive) / norm;
}

void Signal::FadeIn(double seconds) {
    std::size_t n = std::min(frames(), Frames(seconds));
    for (std::size_t i = 0; i < n; ++i)
        for (int ch = 0; ch < channels_; ++ch) at(i, ch) *= static_cast<float>(i) / static_cast<float>(n);
}

void Signal::FadeOut(double seconds) {
    std::size_t total = frames();
    std::size_t n = std::min(total, Frames(seconds));
    for (std::size_t i = 0; i < n; ++i)
        for (int ch = 0; ch < channels_; ++ch)
            at(total - 1 - i, ch) *= static_cast<float>(i) / static_cast<float>(n);
}

void Signal::TrimTail(float threshold) {
    std::size_t last = frames();
    while (last > 0) {
        bool loud = false;
        for (int ch = 0; ch < channels_; ++ch) loud = loud || std::abs(at(last - 1, ch)) > threshold;
        if (loud) break;
        --last;
    }
    // Keeps 480 frames (10 ms) past the last loud one, so the fade falls on quiet samples unless
    // the sound is loud up to its end.
    std::size_t keep = std::min(frames(), last + Frames(0.01));
    data_.resize(keep * channels_);
    FadeOut(0.01);
}

void Signal::CrossfadeLoop(double seconds) {
    // The cap at half keeps head and tail from overlapping. With 10 s and a 1 s fade, 9 s remain:
    // frame 0 becomes the old frame at 9 s, the natural successor of the new last frame.
    std::size_t n = std::min(frames() / 2, Frames(seconds));
    std::size_t body = frames() - n;
    // The tail fades into the head; the buffer then ends where its head began.
    for (std::size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        for (int ch = 0; ch < channels_; ++ch) at(i, ch) = at(i, ch) * t + at(body + i, ch) * (1 - t);
    }
    data_.resize(body * channels_);
}

}  // namespace synth
