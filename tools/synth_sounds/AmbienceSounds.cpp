#include "AmbienceSounds.h"

#include <cmath>

#include "Biquad.h"
#include "ImpactSounds.h"
#include "Noise.h"
#include "Reverb.h"
#include "WeaponSounds.h"

namespace synth::ambience {

namespace {

// Far away: the highs go first, and most of what arrives is the hills' echo.
Signal Distant(const Signal& dry, double cutoffHz, float wet) {
    Signal dull = dry;
    Biquad low(Biquad::Type::LowPass, cutoffHz, 0.7), low2(Biquad::Type::LowPass, cutoffHz * 1.4, 0.7);
    for (float& x : dull.data()) x = low2.Process(low.Process(x));
    Signal stereo = Signal::Stereo(dull.seconds() + 2.5);
    stereo.Add(dull, 0, 0.8f, 0.8f);
    Reverb hills(0.9f, 0.45f);
    Signal tail = hills.Process(stereo, false);
    stereo.Scale(1 - wet);
    stereo.Add(tail, 0, wet, wet);
    return stereo;
}

}  // namespace

Signal DistantBattle(std::uint64_t seed) {
    Noise rng(seed);
    Signal fight = Signal::Mono(7.0);
    const Signal shot = weapons::RifleFire();
    // Two or three bursts, each a handful of shots at a rifle's cadence, the rhythm uneven.
    const int bursts = 2 + static_cast<int>(rng.Uniform() * 2);
    double at = rng.Range(0.1, 0.6);
    for (int b = 0; b < bursts; ++b) {
        const int shots = 3 + static_cast<int>(rng.Uniform() * 5);
        const float level = static_cast<float>(rng.Range(0.35, 0.8));
        for (int s = 0; s < shots; ++s) fight.Add(shot, at + s * rng.Range(0.085, 0.13), level);
        at += shots * 0.11 + rng.Range(0.5, 1.6);
    }
    if (rng.Uniform() < 0.8) fight.Add(impacts::ExplosionLarge(), rng.Range(1.0, 3.5), 0.9f);
    Signal out = Distant(fight, 900, 0.55f);
    out.FadeOut(1.0);
    out.Normalize(0.45f);
    out.TrimTail(0.001f);
    return out;
}

Signal DistantSiren() {
    Signal wail = Signal::Mono(9.0);
    double phase = 0;
    for (std::size_t i = 0; i < wail.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Up over two seconds, held, down and up again: the rotor speeding and slowing.
        const double rise = 0.5 - 0.5 * std::cos(2 * M_PI * t / 6.0);
        const double hz = 260 + 420 * rise;
        phase += 2 * M_PI * hz / kRate;
        const double tone = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.15 * std::sin(3 * phase);
        const double swell = std::min(t / 1.2, 1.0) * std::min((9.0 - t) / 1.5, 1.0);
        wail.at(i) = static_cast<float>(tone * swell * (0.6 + 0.4 * rise));
    }
    Signal out = Distant(wail, 1500, 0.6f);
    out.FadeOut(1.5);
    out.Normalize(0.4f);
    out.TrimTail(0.001f);
    return out;
}

}  // namespace synth::ambience
