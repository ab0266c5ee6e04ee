/*
 * Synthesises the mono parts that the sound recipes mix. Each function fills its buffer sample by
 * sample, shaping noise or an oscillator with filters and an envelope, then normalises to a peak
 * of 1 so callers set levels by gain alone. Noise comes from a generator seeded per call, which
 * makes a part repeatable. Filters that sweep are updated every 16 or 32 samples, starting at
 * frame 0, so they are set before use.
 */
#include "Parts.h"

#include <algorithm>
#include <cmath>

#include "Biquad.h"
#include "Noise.h"

namespace synth {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

double Seconds(std::size_t frame) {
    return static_cast<double>(frame) / kRate;
}

float PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return static_cast<float>(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return static_cast<float>(t * t + t + t + 1.0);
    }
    return 0.f;
}

}  // namespace

float SawOscillator::Next(double hz) {
    double dt = hz / kRate;
    phase_ += dt;
    // One subtraction is enough as long as `hz` stays below the sample rate.
    if (phase_ >= 1) phase_ -= 1;
    return static_cast<float>(2.0 * phase_ - 1.0) - PolyBlep(phase_, dt);
}

Signal NoiseBurst(const NoiseBurstSpec& s) {
    Signal out = Signal::Mono(s.length);
    Noise noise(s.seed);
    // Two equal filters in series on each side double the slope, so the band has steeper edges.
    Biquad hp(Biquad::Type::HighPass, s.lowCut, 0.707), hp2(Biquad::Type::HighPass, s.lowCut, 0.707);
    Biquad lp(Biquad::Type::LowPass, s.highCut, 0.707), lp2(Biquad::Type::LowPass, s.highCut, 0.707);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        float x = lp2.Process(lp.Process(hp2.Process(hp.Process(noise.White()))));
        out.at(i) = x * AttackDecay(Seconds(i), s.attack, s.decay);
    }
    out.FadeOut(std::min(0.005, s.length / 4));
    out.Normalize(1);
    return out;
}

Signal Thump(double length, double startHz, double endHz, double pitchTau, double ampTau) {
    Signal out = Signal::Mono(length);
    double phase = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        double t = Seconds(i);
        double f = endHz + (startHz - endHz) * std::exp(-t / pitchTau);
        // The phase is summed step by step because the pitch changes; sin(2 * pi * f * t) with a
        // moving `f` would give the wrong pitch. Going from 1300 to 700 Hz with a 15 ms constant,
        // `f` is about 921 Hz after 15 ms.
        phase += kTwoPi * f / kRate;
        out.at(i) = static_cast<float>(std::sin(phase)) * AttackDecay(t, 0.001, ampTau);
    }
    // A short clip fades over its last quarter instead: 0.03 s gives 7.5 ms.
    out.FadeOut(std::min(0.01, length / 4));
    out.Normalize(1);
    return out;
}

Signal Click(double hz, double ring, std::uint64_t seed) {
    Signal out = Signal::Mono(ring * 6 + 0.01);
    Noise noise(seed);
    // A resonance rings for about q / (pi * hz) seconds, so this q yields the wanted `ring`. 3300
    // Hz for 3 ms gives about 31; 2900 Hz for 8 ms would give 73 and is held at 60.
    double q = std::clamp(ring * M_PI * hz, 1.0, 60.0);
    Biquad body(Biquad::Type::BandPass, hz, q), upper(Biquad::Type::BandPass, hz * 2.31, q * 0.8);
    Biquad tick(Biquad::Type::HighPass, 3000, 0.707);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        double t = Seconds(i);
        float excite = noise.White() * Decay(t, 0.0004);
        float x = body.Process(excite) * 1.0f + upper.Process(excite) * 0.5f;
        out.at(i) = x * 12.f + tick.Process(excite) * 0.6f;
        out.at(i) *= Decay(t, ring * 1.5);
    }
    out.FadeOut(0.004);
    out.Normalize(1);
    return out;
}

Signal Slide(double length, double fromHz, double toHz, std::uint64_t seed) {
    Signal out = Signal::Mono(length);
    Noise noise(seed);
    Biquad bp;
    float grit = 1;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        double t = Seconds(i), u = t / length;
        // Sweeps by equal ratios, so both frequencies must be above zero. From 1300 to 2400 Hz the
        // midpoint is about 1766 Hz, not 1850.
        if (i % 32 == 0) bp.Set(Biquad::Type::BandPass, fromHz * std::pow(toHz / fromHz, u), 2.0);
        // Surfaces catch and release: a rough, stepwise loudness.
        if (i % 96 == 0) grit = static_cast<float>(noise.Range(0.4, 1.0));
        // `u` stays in 0..1, so the sine is not negative, as the power 1.5 requires. The swell
        // starts at zero and ends close to it, so no fade is needed.
        float env = static_cast<float>(std::pow(std::sin(M_PI * u), 1.5));
        out.at(i) = bp.Process(noise.White()) * env * grit;
    }
    out.Normalize(1);
    return out;
}

Signal Swish(double length, double lowHz, double peakHz, std::uint64_t seed) {
    Signal out = Signal::Mono(length);
    Noise noise(seed);
    Biquad bp, bp2;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        double u = Seconds(i) / length;
        double shape = std::pow(std::sin(M_PI * u), 2.0);
        if (i % 16 == 0) {
            // Pitch follows the same curve as loudness, so the sound is highest when loudest; the
            // second band sits 1.5 times above for some extra air.
            double f = lowHz + (peakHz - lowHz) * shape;
            bp.Set(Biquad::Type::BandPass, f, 1.4);
            bp2.Set(Biquad::Type::BandPass, f * 1.5, 2.0);
        }
        float n = noise.White();
        out.at(i) = (bp.Process(n) + 0.4f * bp2.Process(n)) * static_cast<float>(shape);
    }
    out.Normalize(1);
    return out;
}

Signal Bell(double hz, double length, double tau) {
    static constexpr double kRatio[] = {1.0, 2.0, 2.76, 4.07, 5.43};
    static constexpr double kAmp[] = {1.0, 0.55, 0.45, 0.28, 0.18};
    static constexpr double kTau[] = {1.0, 0.7, 0.5, 0.33, 0.22};
    Signal out = Signal::Mono(length);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        double t = Seconds(i);
        double s = 0;
        for (int k = 0; k < 5; ++k) {
            double f = hz * kRatio[k];
            // Skips partials near half the sample rate, which would otherwise fold back as false
            // lower tones.
            if (f > kRate * 0.45) continue;
            s += kAmp[k] * std::sin(kTwoPi * f * t) * Decay(t, tau * kTau[k]);
        }
        // The partials already decay on their own, so the huge decay time leaves only the 1.5 ms
        // attack.
        out.at(i) = static_cast<float>(s) * AttackDecay(t, 0.0015, 1e9);
    }
    out.FadeOut(std::min(0.02, length / 4));
    out.Normalize(1);
    return out;
}

Signal Chime(double hz, double length, double tau, double ratio, double index) {
    Signal out = Signal::Mono(length);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        double t = Seconds(i);
        // The modulation dies faster than the note (0.4 * tau), so a bright strike settles into a
        // nearly pure sine. `index` is its starting depth in radians.
        double mod = index * Decay(t, tau * 0.4) * std::sin(kTwoPi * hz * ratio * t);
        out.at(i) = static_cast<float>(std::sin(kTwoPi * hz * t + mod)) * AttackDecay(t, 0.002, tau);
    }
    out.FadeOut(std::min(0.02, length / 4));
    out.Normalize(1);
    return out;
}

Signal Voice(const VoiceSpec& s) {
    Signal out = Signal::Mono(s.length);
    Noise noise(s.seed);
    Biquad f1, f2, f3;
    Biquad tilt(Biquad::Type::LowPass, 2200, 0.6);
    double phase = 0, wobble = 0;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        double t = Seconds(i), u = t / s.length;
        if (i % 32 == 0) {
            auto mix = [u](double a, double b) { return a + (b - a) * u; };
            double c1 = mix(s.f1a, s.f1b), c2 = mix(s.f2a, s.f2b), c3 = mix(s.f3a, s.f3b);
            // Dividing the centre by a fixed width keeps the bandwidth at 90 Hz wherever the
            // formant moves: 700 Hz gives a q of about 7.8.
            f1.Set(Biquad::Type::BandPass, c1, c1 / 90);
            f2.Set(Biquad::Type::BandPass, c2, c2 / 110);
            f3.Set(Biquad::Type::BandPass, c3, c3 / 160);
        }
        // A slowly wandering pitch: a real throat never holds a note.
        wobble += (noise.White() * s.jitter - wobble) * 0.002;
        // The glide is by equal ratios, so both pitches must be above zero: 150 to 110 Hz passes
        // about 128 Hz halfway. The wobble is applied in twelfths of an octave.
        double f0 = s.f0Start * std::pow(s.f0End / s.f0Start, u) * std::pow(2.0, wobble * 4 / 12.0);
        double dt = f0 / kRate;
        phase += dt;
        if (phase >= 1) phase -= 1;
        float pulse = static_cast<float>(2.0 * phase - 1.0) - PolyBlep(phase, dt);
        float source = tilt.Process(pulse) + noise.White() * static_cast<float>(s.breath);
        if (s.roughDepth > 0)
            source *=
                static_cast<float>(1.0 - s.roughDepth * (0.5 + 0.5 * std::sin(kTwoPi * s.roughRate * t)));
        float voiced = f1.Process(source) + 0.6f * f2.Process(source) + 0.3f * f3.Process(source);
        out.at(i) = voiced * AttackDecay(t, s.attack, s.decay);
    }
    out.FadeOut(std::min(0.05, s.length / 4));
    out.Normalize(1);
    return out;
}

}  // namespace synth
