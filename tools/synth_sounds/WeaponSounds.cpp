/*
 * Layers short noise bursts, thumps, clicks, slides and swishes into weapon clips. The gun sounds
 * are parameter sets for Shot, which mixes, echoes, saturates, levels and trims; the launcher,
 * knife and throw treat their own layers; most handling sounds are timed lists of parts for
 * Sequence. Peak level is set after mixing, so without saturation the gains in a recipe matter
 * only relative to each other.
 */
#include "WeaponSounds.h"

#include <algorithm>
#include <cstdint>

#include "Biquad.h"
#include "Parts.h"

namespace synth::weapons {

namespace {

// A gunshot is a broadband crack, a band-limited blast body, a low thump from the chamber, a
// darker room tail, and an echo off distant walls; the mix of those tells the classes apart.
struct ShotSpec {
    // The fire recipes fill this struct by position, so adding or reordering a field shifts the
    // meaning of the numbers after it. The first value of each layer's group, such as crack or
    // body, is its mix gain.
    double length;
    double crack, crackDecay;
    double body, bodyLow, bodyHigh, bodyDecay;
    double thump, thumpHz, thumpEndHz, thumpDecay;
    double tail, tailCut, tailDecay;
    double echo, echoDelay;
    double mech;
    float drive;
    std::uint64_t seed;
};

Signal Shot(const ShotSpec& s) {
    Signal out = Signal::Mono(s.length);
    // Each noise layer gets its own seed offset, so the layers do not start from the same seed.
    out.Add(NoiseBurst({0.04, 0.0001, s.crackDecay, 1800, 18000, s.seed}), 0, static_cast<float>(s.crack));
    out.Add(NoiseBurst({s.length * 0.6, 0.0004, s.bodyDecay, s.bodyLow, s.bodyHigh, s.seed + 1}), 0,
            static_cast<float>(s.body));
    out.Add(Thump(std::min(s.length, 0.6), s.thumpHz, s.thumpEndHz, 0.02, s.thumpDecay), 0,
            static_cast<float>(s.thump));
    out.Add(NoiseBurst({s.length, 0.012, s.tailDecay, 90, s.tailCut, s.seed + 2}), 0.004,
            static_cast<float>(s.tail));
    // Skipped at zero, as in the shotgun and sniper recipes; otherwise the click comes 30 ms into
    // the shot.
    if (s.mech > 0) out.Add(Click(2700, 0.008, s.seed + 3), 0.03, static_cast<float>(s.mech));
    if (s.echo > 0) {
        // Copied before any echo is added, so the second repeat is of the dry mix and not of the
        // first echo. For the pistol they land at 0.09 s and 0.207 s with gains 0.15 and 0.06.
        Signal echo = out;
        Biquad dark(Biquad::Type::LowPass, 1800, 0.7);
        for (float& x : echo.data()) x = dark.Process(x);
        out.Add(echo, s.echoDelay, static_cast<float>(s.echo));
        out.Add(echo, s.echoDelay * 2.3, static_cast<float>(s.echo * 0.4));
    }
    // Saturation changes the peak, so levelling must follow it, and the absolute trim threshold
    // then applies to the final level.
    out.SoftClip(s.drive);
    out.Normalize(0.95f);
    out.TrimTail(0.0008f);
    return out;
}

// Each part is a start time, a sound and a gain. Parts may overlap and come in any order, since
// Add sums them; samples past length are lost, and trimming can leave the clip shorter than
// length.
Signal Sequence(double length, std::initializer_list<std::pair<double, std::pair<Signal, float>>> parts) {
    Signal out = Signal::Mono(length);
    for (const auto& [at, part] : parts) out.Add(part.first, at, part.second);
    out.Normalize(0.9f);
    out.TrimTail(0.0005f);
    return out;
}

}  // namespace

Signal PistolFire() {
    return Shot({0.55, 0.8, 0.003, 1.0, 400, 4500, 0.035, 0.7, 150, 60, 0.05, 0.35, 2600, 0.11, 0.15, 0.09,
                 0.2, 2.2f, 11});
}
Signal SmgFire() {
    return Shot({0.45, 0.7, 0.003, 0.9, 550, 5500, 0.028, 0.5, 170, 70, 0.04, 0.3, 3400, 0.09, 0.12, 0.07,
                 0.25, 2.0f, 12});
}
Signal RifleFire() {
    return Shot({0.65, 1.0, 0.004, 1.0, 300, 6500, 0.045, 0.8, 115, 50, 0.07, 0.45, 3000, 0.16, 0.2, 0.11,
                 0.12, 2.6f, 13});
}
Signal ShotgunFire() {
    return Shot(
        {1.0, 0.9, 0.005, 1.2, 200, 3600, 0.08, 1.2, 95, 40, 0.12, 0.6, 2000, 0.28, 0.25, 0.15, 0, 3.0f, 14});
}
// The longest of the shots, with the latest echoes: 0.28 s and 0.644 s.
Signal SniperFire() {
    return Shot(
        {1.8, 1.3, 0.003, 1.0, 250, 7500, 0.06, 1.0, 85, 35, 0.15, 0.7, 2600, 0.45, 0.35, 0.28, 0, 3.2f, 15});
}

Signal LauncherFire() {
    Signal out = Signal::Mono(1.1);
    out.Add(NoiseBurst({0.3, 0.002, 0.05, 100, 1600, 21}), 0, 1.0f);
    out.Add(Thump(0.6, 80, 30, 0.05, 0.18), 0, 1.1f);
    // The rocket leaving: a rising, fading hiss.
    out.Add(Swish(0.9, 300, 2200, 22), 0.03, 0.6f);
    out.Add(NoiseBurst({1.0, 0.02, 0.3, 80, 1200, 23}), 0.01, 0.35f);
    out.SoftClip(2.2f);
    out.Normalize(0.95f);
    out.TrimTail(0.0008f);
    return out;
}

Signal KnifeSwish() {
    Signal out = Swish(0.26, 700, 3200, 31);
    // Starts at 0.03 s and lasts 0.2 s, so it ends inside the first swish, whose buffer sets the
    // clip's length.
    out.Add(Swish(0.2, 1500, 5200, 32), 0.03, 0.35f);
    out.Normalize(0.8f);
    return out;
}

Signal MagOut() {
    return Sequence(0.35, {{0.0, {Click(2200, 0.006, 41), 1.0f}},
                           {0.01, {Slide(0.12, 1800, 1200, 42), 0.5f}},
                           {0.13, {Thump(0.1, 260, 160, 0.02, 0.03), 0.4f}}});
}

Signal MagIn() {
    // The slide ends at 0.08 s, where click and thump coincide as one impact; the louder click
    // follows at 0.17 s.
    return Sequence(0.4, {{0.0, {Slide(0.08, 1300, 2000, 43), 0.45f}},
                          {0.08, {Click(1900, 0.007, 44), 0.8f}},
                          {0.08, {Thump(0.08, 220, 140, 0.02, 0.025), 0.5f}},
                          {0.17, {Click(3100, 0.01, 45), 1.0f}}});
}

Signal BoltPull() {
    return Sequence(0.35, {{0.0, {Click(2500, 0.005, 51), 0.7f}},
                           {0.01, {Slide(0.13, 1500, 2600, 52), 0.6f}},
                           {0.14, {Click(3300, 0.009, 53), 1.0f}}});
}

Signal BoltRelease() {
    return Sequence(0.3, {{0.0, {Slide(0.05, 2600, 1500, 54), 0.5f}},
                          {0.05, {Click(2300, 0.012, 55), 1.0f}},
                          {0.05, {Thump(0.1, 300, 170, 0.02, 0.03), 0.6f}}});
}

Signal ShellInsert() {
    return Sequence(0.25, {{0.0, {Slide(0.04, 1100, 1500, 56), 0.4f}},
                           {0.04, {Click(1400, 0.008, 57), 0.9f}},
                           {0.04, {Thump(0.08, 200, 120, 0.02, 0.03), 0.7f}}});
}

Signal Pump() {
    // Two strokes: the slide runs 900 to 1500, then back 1500 to 900, and each ends in a click and
    // thump as it stops, at 0.09 s and 0.28 s.
    return Sequence(0.5, {{0.0, {Slide(0.09, 900, 1500, 58), 0.6f}},
                          {0.09, {Click(1700, 0.012, 59), 1.0f}},
                          {0.09, {Thump(0.1, 180, 110, 0.02, 0.04), 0.6f}},
                          {0.2, {Slide(0.08, 1500, 900, 60), 0.6f}},
                          {0.28, {Click(2100, 0.012, 61), 1.0f}},
                          {0.28, {Thump(0.1, 200, 120, 0.02, 0.04), 0.6f}}});
}

Signal EmptyClick() {
    return Sequence(
        0.12, {{0.0, {Click(3600, 0.004, 62), 1.0f}}, {0.0, {Thump(0.04, 500, 300, 0.01, 0.008), 0.25f}}});
}

Signal Draw() {
    return Sequence(0.6, {{0.0, {NoiseBurst({0.25, 0.08, 0.06, 300, 3000, 63}), 0.35f}},
                          {0.12, {Slide(0.12, 1400, 2200, 64), 0.4f}},
                          {0.25, {Click(2800, 0.008, 65), 0.9f}},
                          {0.33, {Click(2100, 0.006, 66), 0.6f}}});
}

Signal Switch() {
    return Sequence(0.4, {{0.0, {NoiseBurst({0.15, 0.04, 0.04, 400, 3500, 67}), 0.35f}},
                          {0.08, {Click(2500, 0.007, 68), 0.8f}},
                          {0.16, {Click(1900, 0.006, 69), 0.5f}}});
}

Signal GrenadePin() {
    // Starting at 0.02 s and lasting 0.4 s, the ring fits the 0.45 s clip uncut.
    Signal ring = Bell(3400, 0.4, 0.08);
    return Sequence(0.45, {{0.0, {Click(2900, 0.006, 71), 0.8f}},
                           {0.02, {ring, 0.35f}},
                           {0.1, {Slide(0.06, 3000, 4000, 72), 0.3f}}});
}

Signal GrenadeThrow() {
    Signal out = Swish(0.35, 400, 1800, 73);
    out.Normalize(0.7f);
    return out;
}

}  // namespace synth::weapons
