#pragma once

#include <cstdint>

#include "Signal.h"

namespace synth {

// Building blocks the sound recipes combine. Each returns a mono signal starting at t = 0.

// A band-limited sawtooth (polyBLEP): the raw tone of pads, basses and brass.
class SawOscillator {
public:
    explicit SawOscillator(double phase = 0) : phase_(phase) {}
    float Next(double hz);

private:
    double phase_;
};

// White noise through a band-pass, with an attack and an exponential decay.
struct NoiseBurstSpec {
    double length = 0.2;
    double attack = 0.0005;
    double decay = 0.05;
    double lowCut = 20;
    double highCut = 20000;
    std::uint64_t seed = 1;
};
Signal NoiseBurst(const NoiseBurstSpec& s);

// A sine whose pitch falls exponentially from `startHz` to `endHz` (kicks, thumps, booms).
Signal Thump(double length, double startHz, double endHz, double pitchTau, double ampTau);

// A small metal part striking: a broadband tick ringing at `hz` (and a partial above it).
Signal Click(double hz, double ring, std::uint64_t seed);

// Friction of metal on metal: band-passed noise swelling and fading over `length`; the centre
// moves from `fromHz` to `toHz`.
Signal Slide(double length, double fromHz, double toHz, std::uint64_t seed);

// Air moved by a blade or a thrown object: a band-passed noise sweeping up and back down.
Signal Swish(double length, double lowHz, double peakHz, std::uint64_t seed);

// A struck bell: inharmonic partials, each decaying at its own rate.
Signal Bell(double hz, double length, double tau);

// A sine-pair FM chime (coins, pickups, user-interface feedback).
Signal Chime(double hz, double length, double tau, double ratio, double index);

// A voiced sound through three formants: pain grunts, death cries, zombie growls.
struct VoiceSpec {
    double length = 0.4;
    double f0Start = 150, f0End = 110;
    // Formant centres at the start and the end.
    double f1a = 700, f2a = 1100, f3a = 2400;
    double f1b = 700, f2b = 1100, f3b = 2400;
    double attack = 0.02;
    // Amplitude decay after the attack.
    double decay = 0.25;
    // Aspiration noise mixed with the glottal pulses (0..1).
    double breath = 0.15;
    // Amplitude modulation (a growl or a gurgle): rate in Hz and depth 0..1.
    double roughRate = 0;
    double roughDepth = 0;
    // Random pitch wobble in semitones.
    double jitter = 0.3;
    std::uint64_t seed = 1;
};
Signal Voice(const VoiceSpec& s);

}  // namespace synth
