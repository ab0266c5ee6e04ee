/*
 * Adds a stereo room to a signal. Both inputs are summed to mono and sent through parallel combs,
 * then allpasses in series, once per output channel; longer delays on the right make the sides
 * differ. The delay lines keep their contents between calls.
 */
#include "Reverb.h"

namespace synth {

namespace {
// Classic tunings (at 44.1 kHz), scaled to our rate.
constexpr int kCombTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassTuning[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

std::size_t Scaled(int samples) {
    return static_cast<std::size_t>(samples * (kRate / 44100.0));
}
}  // namespace

// A `roomSize` of 0..1 maps to a feedback of 0.7..0.98; it must stay below 1 or the echoes would
// never die away.
Reverb::Reverb(float roomSize, float damping) : feedback_(0.7f + 0.28f * roomSize), damping_(damping) {
    for (int ch = 0; ch < 2; ++ch) {
        for (int t : kCombTuning)
            combs_[ch].push_back({std::vector<float>(Scaled(t + ch * kStereoSpread), 0.f)});
        for (int t : kAllpassTuning)
            allpasses_[ch].push_back({std::vector<float>(Scaled(t + ch * kStereoSpread), 0.f)});
    }
}

float Reverb::Tick(int ch, float input) {
    float out = 0;
    for (Comb& c : combs_[ch]) {
        float y = c.buffer[c.index];
        c.store = y * (1 - damping_) + c.store * damping_;
        c.buffer[c.index] = input + c.store * feedback_;
        if (++c.index == c.buffer.size()) c.index = 0;
        out += y;
    }
    for (Allpass& a : allpasses_[ch]) {
        float b = a.buffer[a.index];
        a.buffer[a.index] = out + b * 0.5f;
        out = b - out;
        if (++a.index == a.buffer.size()) a.index = 0;
    }
    return out;
}

Signal Reverb::Process(const Signal& in, bool looped) {
    Signal out(2, in.frames());
    const float inputGain = 0.015f;
    // When looped, the first pass only fills the delay lines; the second overwrites the output, so
    // its start contains the tail of the end.
    for (int pass = 0; pass < (looped ? 2 : 1); ++pass)
        for (std::size_t i = 0; i < in.frames(); ++i) {
            float l = in.at(i, 0), r = in.at(i, in.channels() > 1 ? 1 : 0);
            float mono = (l + r) * inputGain;
            out.at(i, 0) = Tick(0, mono);
            out.at(i, 1) = Tick(1, mono);
        }
    return out;
}

}  // namespace synth
