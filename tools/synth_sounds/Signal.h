#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace synth {

// Every clip is made at the game mixer's rate, so nothing is resampled at load.
inline constexpr int kRate = 48000;

inline double MidiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
// exp(-t / tau): the natural decay of struck and plucked things.
inline float Decay(double t, double tau) {
    return t < 0 ? 0.f : static_cast<float>(std::exp(-t / tau));
}
// Linear attack to 1 over `attack`, then exponential decay.
inline float AttackDecay(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return Decay(t - attack, tau);
}

// A mono or stereo buffer of float samples at kRate.
class Signal {
public:
    Signal() = default;
    Signal(int channels, std::size_t frames) : channels_(channels), data_(frames * channels, 0.f) {}
    static Signal Mono(double seconds) { return Signal(1, Frames(seconds)); }
    static Signal Stereo(double seconds) { return Signal(2, Frames(seconds)); }
    static std::size_t Frames(double seconds) {
        return static_cast<std::size_t>(std::llround(seconds * kRate));
    }

    int channels() const { return channels_; }
    std::size_t frames() const { return channels_ ? data_.size() / channels_ : 0; }
    double seconds() const { return static_cast<double>(frames()) / kRate; }
    float& at(std::size_t frame, int channel = 0) { return data_[frame * channels_ + channel]; }
    float at(std::size_t frame, int channel = 0) const { return data_[frame * channels_ + channel]; }
    std::vector<float>& data() { return data_; }
    const std::vector<float>& data() const { return data_; }

    // Adds `other` starting at `atSeconds` with per-channel gains (a mono source is spread with
    // them onto a stereo buffer). With `wrap` what runs past the end continues at the start: how
    // a music loop keeps its note tails seamless.
    void Add(const Signal& other, double atSeconds, float gainLeft = 1, float gainRight = 1,
             bool wrap = false);
    void AddFrames(const Signal& other, std::size_t atFrame, float gainLeft, float gainRight, bool wrap);
    void Scale(float gain);
    float Peak() const;
    // Scales so the highest sample is `peak`.
    void Normalize(float peak);
    // tanh saturation: rounds off transients and adds weight.
    void SoftClip(float drive);
    void FadeIn(double seconds);
    void FadeOut(double seconds);
    // Cuts the end where it stays below `threshold`, keeping a short fade.
    void TrimTail(float threshold);
    // Blends the last `seconds` into the start so the buffer loops without a click.
    void CrossfadeLoop(double seconds);

private:
    int channels_ = 1;
    std::vector<float> data_;
};

}  // namespace synth
