/*
 * Makes impact, melee and explosion sounds by layering short parts. The generators add noise
 * bursts, thumps, bells or debris to a mono signal, each with a start time and a gain, and then
 * pass the sum to Finish for its final level and length. Seeds are fixed numbers, offset by
 * variant or layer so that the noise differs between them.
 */
#include "ImpactSounds.h"

#include <algorithm>
#include <cmath>

#include "Biquad.h"
#include "Noise.h"
#include "Parts.h"

namespace synth::impacts {

namespace {

// Normalising comes first, so the trim threshold is measured against the final level and not
// against the raw sum.
Signal Finish(Signal s, float peak) {
    s.Normalize(peak);
    s.TrimTail(0.0005f);
    return s;
}

// Low rumble of an explosion: brown noise under a low-pass that closes as the blast dies away.
Signal Rumble(double length, double startCut, double endCut, double tau, std::uint64_t seed) {
    Signal out = Signal::Mono(length);
    Noise noise(seed);
    Biquad lp, lp2;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The filters are set again every 64 frames, starting with frame 0. With 1400, 110 and tau
        // 0.75 the cutoff is about 585 Hz after 0.45 s.
        if (i % 64 == 0) {
            double cut = endCut + (startCut - endCut) * std::exp(-t / (tau * 0.6));
            lp.Set(Biquad::Type::LowPass, cut, 0.8);
            lp2.Set(Biquad::Type::LowPass, cut, 0.6);
        }
        out.at(i) = lp2.Process(lp.Process(noise.Brown())) * AttackDecay(t, 0.012, tau);
    }
    out.FadeOut(0.3);
    out.Normalize(1);
    return out;
}

// Bits of debris landing after the blast: sparse clicks thinning out over time.
Signal Debris(double length, int count, std::uint64_t seed) {
    Signal out = Signal::Mono(length);
    Noise noise(seed);
    for (int k = 0; k < count; ++k) {
        // Turns a uniform number into an exponential delay, so clicks crowd near the start: 0.5
        // with a length of 3.2 gives 0.63 s. Uniform must stay below 1, or the logarithm has no
        // finite value.
        double at = 0.08 + -std::log(1 - noise.Uniform()) * length * 0.25;
        // Clicks too near the end are skipped, so count is an upper bound.
        if (at > length - 0.1) continue;
        float level = static_cast<float>(noise.Range(0.2, 1.0) * std::exp(-at / length * 2));
        out.Add(Click(noise.Range(1200, 4800), noise.Range(0.002, 0.006), seed + 100 + k), at, level);
    }
    out.Normalize(1);
    return out;
}

Signal Explosion(double length, double boomHz, double tau, int debris, std::uint64_t seed) {
    Signal out = Signal::Mono(length);
    out.Add(NoiseBurst({0.08, 0.0002, 0.01, 600, 14000, seed}), 0, 0.9f);
    out.Add(Thump(std::min(length, 1.4), boomHz, boomHz * 0.32, 0.07, tau * 0.45), 0, 1.2f);
    out.Add(Rumble(length, 1400, 110, tau, seed + 1), 0.003, 1.0f);
    out.Add(Debris(length, debris, seed + 2), 0, 0.12f);
    // The clipping works on the summed layers, so Finish has to set the peak after it.
    out.SoftClip(2.6f);
    return Finish(std::move(out), 0.97f);
}

}  // namespace

Signal Metal(int v) {
    static constexpr double kPing[] = {2350, 2780, 3150};
    Signal out = Signal::Mono(0.6);
    out.Add(NoiseBurst({0.02, 0.0001, 0.002, 2000, 16000, 200u + v}), 0, 0.8f);
    // The remainder keeps the index within the three pitches; v must not be negative.
    out.Add(Bell(kPing[v % 3], 0.55, 0.09 + 0.02 * v), 0.0005, 0.6f);
    out.Add(Bell(kPing[v % 3] * 1.62, 0.3, 0.05), 0.0005, 0.25f);
    return Finish(std::move(out), 0.8f);
}

Signal Flesh(int v) {
    Signal out = Signal::Mono(0.3);
    out.Add(NoiseBurst({0.2, 0.001, 0.035 + 0.01 * v, 60, 600, 210u + v}), 0, 1.0f);
    out.Add(Thump(0.2, 120 - 10 * v, 60, 0.02, 0.045), 0, 0.8f);
    // The wet part: a narrow band of noise around 900 Hz.
    NoiseBurstSpec wet{0.12, 0.003, 0.025, 700, 1300, 220u + v};
    out.Add(NoiseBurst(wet), 0.004, 0.35f);
    return Finish(std::move(out), 0.75f);
}

Signal Default(int v) {
    Signal out = Signal::Mono(0.35);
    out.Add(NoiseBurst({0.1, 0.0002, 0.02 + 0.005 * v, 900, 7000, 230u + v}), 0, 1.0f);
    out.Add(NoiseBurst({0.3, 0.002, 0.06, 120, 1000, 240u + v}), 0, 0.5f);
    out.Add(Debris(0.3, 6, 250u + v), 0.01, 0.15f);
    return Finish(std::move(out), 0.75f);
}

Signal MeleeFlesh() {
    Signal out = Signal::Mono(0.4);
    // Already finished at a peak of 0.75, so the gains below are relative to that.
    out.Add(Flesh(1), 0, 1.0f);
    out.Add(NoiseBurst({0.1, 0.002, 0.02, 2500, 9000, 260}), 0, 0.4f);
    out.Add(Thump(0.3, 90, 45, 0.03, 0.07), 0, 0.7f);
    return Finish(std::move(out), 0.85f);
}

Signal MeleeDefault() {
    Signal out = Signal::Mono(0.5);
    out.Add(Default(2), 0, 1.0f);
    out.Add(Bell(1900, 0.4, 0.06), 0, 0.3f);
    return Finish(std::move(out), 0.85f);
}

Signal ExplosionLarge() {
    return Explosion(3.2, 85, 0.75, 40, 300);
}
Signal ExplosionSmall() {
    return Explosion(1.8, 110, 0.4, 16, 310);
}

}  // namespace synth::impacts
