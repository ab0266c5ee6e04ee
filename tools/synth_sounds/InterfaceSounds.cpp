/*
 * Renders interface sounds by mixing short parts into an empty buffer at offsets given in seconds.
 * One-shot clips end in Finish, which sets the peak and then trims the tail, so the part gains
 * only balance a clip internally. Arpeggio, Brass and Chord build the melodic material for several
 * of them. The two loops set their own level and skip the trim, because their length is part of
 * the result.
 */
#include "InterfaceSounds.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "Biquad.h"
#include "Noise.h"
#include "Parts.h"

namespace synth::ui {

namespace {

// Sets the peak first, so the trim threshold applies to the final scale and not to the raw sum of
// the parts.
Signal Finish(Signal s, float peak) {
    s.Normalize(peak);
    s.TrimTail(0.0004f);
    return s;
}

// Notes (MIDI numbers) struck one after another, `step` seconds apart, each a chime.
Signal Arpeggio(std::initializer_list<double> notes, double step, double tau, double ratio, double index,
                double tail = 0.6) {
    // For PickupHealth this gives 4 * 0.06 + 0.6 = 0.84 s; its last note starts at 0.18 s and runs
    // 5 * 0.12 = 0.6 s, so it ends at 0.78 s.
    Signal out = Signal::Mono(step * static_cast<double>(notes.size()) + tail);
    double at = 0;
    for (double n : notes) {
        out.Add(Chime(MidiToHz(n), tau * 5, tau, ratio, index), at, 1.0f);
        at += step;
    }
    return out;
}

// A brass-like note: a band-limited sawtooth stack under a low-pass that opens with the attack.
Signal Brass(double midi, double length) {
    Signal out = Signal::Mono(length);
    double f = MidiToHz(midi);
    Biquad lp;
    SawOscillator a, b(0.37);
    for (std::size_t i = 0; i < out.frames(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double s = a.Next(f * 0.998) + b.Next(f * 1.002);
        // Rises over 40 ms, then decays with a time constant of 0.6 * length. A 1.2 s note still
        // has about 20% of its level at the end, hence the fade after the loop.
        double env = std::min(1.0, t / 0.04) * std::exp(-std::max(0.0, t - 0.04) / (length * 0.6));
        // Frame 0 passes this test, so the filter is set before its first sample; the cutoff then
        // follows the envelope between 600 and 3200 Hz.
        if (i % 32 == 0) lp.Set(Biquad::Type::LowPass, 600 + 2600 * env, 0.9);
        out.at(i) = lp.Process(static_cast<float>(s * env));
    }
    out.FadeOut(0.05);
    out.Normalize(1);
    return out;
}

Signal Chord(std::initializer_list<double> notes, double length) {
    Signal out = Signal::Mono(length);
    for (double n : notes) out.Add(Brass(n, length), 0, 1.0f);
    // Brings the sum back to a peak of 1, so a caller's gain means the same for three notes as for
    // four.
    out.Normalize(1);
    return out;
}

}  // namespace

Signal Button() {
    Signal out = Signal::Mono(0.12);
    out.Add(Thump(0.1, 1300, 700, 0.015, 0.025), 0, 1.0f);
    out.Add(Click(4200, 0.002, 401), 0, 0.25f);
    return Finish(std::move(out), 0.7f);
}

Signal Coin() {
    // Two rising bell tones: the sound of money on every screen.
    Signal out = Signal::Mono(0.7);
    out.Add(Chime(MidiToHz(83), 0.3, 0.08, 3.5, 2.0), 0, 0.8f);
    out.Add(Chime(MidiToHz(88), 0.6, 0.16, 3.5, 2.0), 0.075, 1.0f);
    out.Add(Bell(MidiToHz(100), 0.4, 0.06), 0.075, 0.15f);
    return Finish(std::move(out), 0.75f);
}

Signal HitMarker() {
    Signal out = Signal::Mono(0.06);
    out.Add(Click(3300, 0.003, 411), 0, 1.0f);
    out.Add(Thump(0.03, 2400, 1800, 0.01, 0.006), 0, 0.5f);
    return Finish(std::move(out), 0.7f);
}

Signal PickupAmmo() {
    Signal out = Signal::Mono(0.4);
    Noise n(421);
    // Clicks start 35 ms apart plus up to 10 ms of random delay, so the last begins by 0.115 s,
    // ahead of the bell at 0.14 s.
    for (int k = 0; k < 4; ++k)
        out.Add(Click(n.Range(1800, 3600), 0.006, 422u + k), k * 0.035 + n.Range(0, 0.01), 0.8f);
    out.Add(Bell(2400, 0.3, 0.05), 0.14, 0.3f);
    return Finish(std::move(out), 0.8f);
}

Signal PickupHealth() {
    return Finish(Arpeggio({72, 76, 79, 84}, 0.06, 0.12, 2.0, 1.2), 0.75f);
}

Signal PickupWeapon() {
    Signal out = Signal::Mono(0.45);
    out.Add(Slide(0.1, 1300, 2400, 431), 0, 0.5f);
    out.Add(Click(2900, 0.008, 432), 0.1, 1.0f);
    out.Add(Click(2000, 0.01, 433), 0.2, 0.8f);
    out.Add(Thump(0.1, 240, 150, 0.02, 0.03), 0.2, 0.5f);
    return Finish(std::move(out), 0.8f);
}

Signal PickupFull() {
    // Two low, dull square-ish blips: "you can't carry more".
    Signal out = Signal::Mono(0.35);
    for (int k = 0; k < 2; ++k) {
        Signal blip = Signal::Mono(0.1);
        Biquad lp(Biquad::Type::LowPass, 1200, 0.7);
        for (std::size_t i = 0; i < blip.frames(); ++i) {
            double t = static_cast<double>(i) / kRate;
            // Keeping only the sign of the sine gives a square wave; the 1200 Hz low-pass then
            // dulls its hard edges.
            float sq = std::sin(2 * M_PI * 196 * t) > 0 ? 1.f : -1.f;
            blip.at(i) = lp.Process(sq) * AttackDecay(t, 0.004, 0.05);
        }
        blip.FadeOut(0.01);
        out.Add(blip, k * 0.13, 1.0f);
    }
    return Finish(std::move(out), 0.55f);
}

Signal Heal() {
    Signal out = Arpeggio({67, 71, 74, 79, 83}, 0.07, 0.25, 1.0, 0.8, 1.0);
    out.Add(Swish(0.6, 2000, 6000, 441), 0, 0.15f);
    return Finish(std::move(out), 0.7f);
}

Signal GodMode() {
    // A shimmering major chord with a slow tremolo: invulnerability.
    Signal out = Signal::Mono(1.6);
    for (double n : {72.0, 76.0, 79.0, 84.0}) out.Add(Chime(MidiToHz(n), 1.6, 0.6, 2.0, 0.6), 0, 1.0f);
    // Scales the chord between 0.5 and 1.0 seven times a second. The swish is added afterwards, so
    // it does not pulse.
    for (std::size_t i = 0; i < out.frames(); ++i)
        out.at(i) *=
            static_cast<float>(0.75 + 0.25 * std::sin(2 * M_PI * 7 * static_cast<double>(i) / kRate));
    out.Add(Swish(1.0, 3000, 9000, 451), 0, 0.2f);
    out.FadeIn(0.05);
    return Finish(std::move(out), 0.7f);
}

Signal LuckyDrawTick() {
    Signal out = Signal::Mono(0.06);
    out.Add(Thump(0.05, 1900, 1500, 0.01, 0.01), 0, 1.0f);
    out.Add(Click(5200, 0.002, 461), 0, 0.3f);
    return Finish(std::move(out), 0.6f);
}

Signal LuckyDrawWin() {
    Signal out = Arpeggio({72, 76, 79, 84, 88, 91}, 0.07, 0.3, 3.0, 1.5, 1.2);
    // 0.42 s is 6 * 0.07, one step after the last arpeggio note, so the bell continues the rhythm.
    out.Add(Bell(MidiToHz(96), 1.0, 0.3), 0.42, 0.3f);
    return Finish(std::move(out), 0.8f);
}

Signal CardFlip() {
    Signal out = Signal::Mono(0.25);
    out.Add(Swish(0.12, 1500, 5000, 471), 0, 0.6f);
    out.Add(NoiseBurst({0.08, 0.0005, 0.012, 500, 5000, 472}), 0.11, 1.0f);
    return Finish(std::move(out), 0.7f);
}

Signal MatchStart() {
    Signal out = Signal::Mono(1.6);
    out.Add(Chord({55, 62, 67}, 0.35), 0, 0.8f);
    out.Add(Chord({60, 67, 72}, 1.2), 0.38, 1.0f);
    out.Add(Thump(0.5, 90, 45, 0.05, 0.2), 0.38, 0.5f);
    return Finish(std::move(out), 0.85f);
}

Signal Victory() {
    Signal out = Signal::Mono(2.4);
    double at = 0;
    for (double n : {60.0, 64.0, 67.0}) {
        out.Add(Brass(n, 0.22), at, 0.8f);
        at += 0.16;
    }
    // Three steps leave `at` at 0.48 s, so the chord ends at 2.18 s and the chime at 1.98 s, both
    // inside the 2.4 s buffer.
    out.Add(Chord({60, 64, 67, 72}, 1.7), at, 1.0f);
    out.Add(Chime(MidiToHz(84), 1.5, 0.4, 2.0, 0.8), at, 0.25f);
    return Finish(std::move(out), 0.85f);
}

Signal Defeat() {
    Signal out = Signal::Mono(2.6);
    double at = 0;
    for (double n : {67.0, 63.0, 60.0}) {
        out.Add(Brass(n, 0.4), at, 0.8f);
        at += 0.32;
    }
    out.Add(Chord({48, 55, 58, 63}, 1.6), at, 1.0f);
    return Finish(std::move(out), 0.8f);
}

Signal HeartbeatLoop() {
    // 75 beats a minute: "lub" and a softer "dub"; short tails, so the loop is exact.
    Signal out = Signal::Mono(0.8);
    out.Add(Thump(0.18, 70, 40, 0.03, 0.05), 0, 1.0f);
    out.Add(Thump(0.16, 62, 38, 0.03, 0.04), 0.2, 0.7f);
    out.FadeIn(0.002);
    // Finish is not used here: trimming the silence after the second beat, which ends at 0.36 s,
    // would shorten the 0.8 s period and quicken the pulse.
    out.Normalize(0.8f);
    return out;
}

Signal WindLoop() {
    // Brown noise through a slowly wandering band-pass; the ends are crossfaded into a loop.
    Signal out = Signal::Stereo(9.0);
    Noise noise(481);
    Biquad bl, br;
    for (std::size_t i = 0; i < out.frames(); ++i) {
        double t = static_cast<double>(i) / kRate;
        if (i % 64 == 0) {
            // `sweep` stays within 0..1, so the left centre moves between 250 and 950 Hz while the
            // right moves the opposite way, between 930 and 410 Hz.
            double sweep =
                0.5 + 0.3 * std::sin(2 * M_PI * 0.11 * t) + 0.2 * std::sin(2 * M_PI * 0.27 * t + 1.3);
            bl.Set(Biquad::Type::BandPass, 250 + 700 * sweep, 1.2);
            br.Set(Biquad::Type::BandPass, 280 + 650 * (1 - sweep * 0.8), 1.2);
        }
        float gust = static_cast<float>(0.6 + 0.4 * std::sin(2 * M_PI * 0.17 * t));
        out.at(i, 0) = bl.Process(noise.Brown()) * gust;
        out.at(i, 1) = br.Process(noise.Brown()) * gust;
    }
    // Blending the ends can change the peak, so the level is set afterwards.
    out.CrossfadeLoop(1.0);
    out.Normalize(0.5f);
    return out;
}

}  // namespace synth::ui
