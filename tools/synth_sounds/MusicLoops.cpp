/*
 * Writes two pieces of looping music as stereo signals. The instrument functions each synthesise
 * one note, chord or hit, and the two public functions place these by beat through Loop::Put,
 * which fills a dry buffer and, for a chosen share, a second one that feeds the reverb.
 * Loop::Render then mixes both and must come after the last Put. The instruments other than Hat
 * are normalised to 1, so the balance of a piece is set by the gains passed to Put.
 */
#include "MusicLoops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Biquad.h"
#include "Noise.h"
#include "Parts.h"
#include "Reverb.h"

namespace synth::music {

namespace {

using Chord = std::array<int, 3>;

// A loop being written: a stereo buffer whose length is whole bars; events are placed by beat
// and wrap around the end.
class Loop {
public:
    // Bars have four beats: 96 BPM gives 0.625 s a beat, so four bars last 10 s. send_ copies dry_
    // to get the same length, which relies on dry_ being declared first.
    Loop(double bpm, int bars)
        : beat_(60.0 / bpm), dry_(2, Signal::Frames(60.0 / bpm * 4 * bars)), send_(dry_) {}
    double Beat(double b) const { return b * beat_; }
    double beatSeconds() const { return beat_; }
    // `pan` -1 (left) .. 1 (right); `send` is the share that also goes to the reverb.
    void Put(const Signal& s, double beat, float gain, float pan = 0, float send = 0) {
        // Constant-power panning. The centre gives a factor of 1 on both sides and a hard right
        // gives 0 and 1.414, so the squares always add up to 2. A pan outside -1 .. 1 would take
        // the root of a negative number.
        float l = gain * std::sqrt(0.5f * (1 - pan)) * 1.41421f,
              r = gain * std::sqrt(0.5f * (1 + pan)) * 1.41421f;
        dry_.Add(s, Beat(beat), l, r, true);
        // The dry part is not reduced by send; the reverb share comes on top of it.
        if (send > 0) send_.Add(s, Beat(beat), l * send, r * send, true);
    }
    Signal Render(float roomSize, float wet) {
        Reverb room(roomSize, 0.4f);
        Signal tail = room.Process(send_, true);
        Signal out = dry_;
        out.Add(tail, 0, wet, wet, false);
        // Clipping changes the level, so Normalize has to follow it.
        out.SoftClip(1.3f);
        out.Normalize(0.8f);
        return out;
    }

private:
    double beat_;
    Signal dry_;
    Signal send_;
};

Signal Kick(double pitch, double decay) {
    Signal s = Signal::Mono(0.5);
    s.Add(Thump(0.5, pitch * 3.4, pitch, 0.025, decay), 0, 1.0f);
    s.Add(NoiseBurst({0.02, 0.0001, 0.002, 1500, 9000, 601}), 0, 0.25f);
    s.Normalize(1);
    return s;
}

Signal Snare(std::uint64_t seed) {
    Signal s = Signal::Mono(0.3);
    s.Add(NoiseBurst({0.3, 0.0005, 0.055, 900, 10000, seed}), 0, 1.0f);
    s.Add(Thump(0.15, 240, 185, 0.03, 0.04), 0, 0.55f);
    s.Normalize(1);
    return s;
}

Signal Clap() {
    Signal s = Signal::Mono(0.35);
    // Three short bursts at 0, 9 and 18 ms, each with its own seed, imitate several hands; the
    // longer burst at 20 ms is the tail.
    for (int k = 0; k < 3; ++k)
        s.Add(NoiseBurst({0.02, 0.0003, 0.004, 900, 4500, 610u + k}), k * 0.009, 0.8f);
    s.Add(NoiseBurst({0.3, 0.001, 0.06, 1000, 3000, 613}), 0.02, 0.6f);
    s.Normalize(1);
    return s;
}

Signal Hat(double decay, std::uint64_t seed) {
    return NoiseBurst({decay * 6 + 0.01, 0.0003, decay, 7000, 17000, seed});
}

// Sawtooth plus a sine an octave down under a low-pass that snaps shut after each attack.
Signal Bass(int midi, double length, double cutoff) {
    // The extra 0.05 s holds the release: the gate falls with a 10 ms time constant, to about e^-5
    // or 0.7 %, so the note does not end in a click.
    Signal s = Signal::Mono(length + 0.05);
    double f = MidiToHz(midi);
    SawOscillator saw;
    Biquad lp;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = static_cast<double>(i) / kRate;
        double gate = t < length ? 1.0 : std::exp(-(t - length) / 0.01);
        // Updating every 16th sample saves the trigonometry, and sample 0 is included, so the
        // filter is set before its first use. With cutoff 500 it starts at 620 Hz and is down to
        // about 304 Hz after 90 ms.
        if (i % 16 == 0) lp.Set(Biquad::Type::LowPass, 120 + cutoff * std::exp(-t / 0.09), 1.4);
        float x = lp.Process(saw.Next(f)) + 0.6f * static_cast<float>(std::sin(2 * M_PI * f * 0.5 * t));
        s.at(i) = x * static_cast<float>(gate * std::min(1.0, t / 0.003));
    }
    s.Normalize(1);
    return s;
}

// A soft string pad: three detuned saws per note, slow attack and release.
Signal Pad(const Chord& chord, int octaveShift, double length, double cutoff) {
    double release = 0.6;
    Signal s = Signal::Mono(length + release);
    Biquad lp(Biquad::Type::LowPass, cutoff, 0.7);
    std::vector<SawOscillator> oscs;
    std::vector<double> freqs;
    int k = 0;
    for (int note : chord)
        for (double detune : {-0.08, 0.0, 0.07}) {
            freqs.push_back(MidiToHz(note + 12 * octaveShift + detune));
            // oscs and freqs grow together, so index o below pairs each saw with its frequency.
            oscs.emplace_back(0.31 * ++k);
        }
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = static_cast<double>(i) / kRate;
        // The release extends past length and falls to e^-4, about 2 %, by the end of the buffer.
        // In MainInterface a pad of 2.4 s lasts 3 s in a 2.5 s bar and so overlaps the next chord.
        double env = std::min(1.0, t / 0.35) * (t < length ? 1.0 : std::exp(-(t - length) / (release / 4)));
        float x = 0;
        for (std::size_t o = 0; o < oscs.size(); ++o) x += oscs[o].Next(freqs[o]);
        s.at(i) = lp.Process(x) * static_cast<float>(env);
    }
    s.Normalize(1);
    return s;
}

// A plucked string (Karplus-Strong): a burst of noise circulating in a damped delay line.
Signal Pluck(int midi, double length, std::uint64_t seed) {
    Signal s = Signal::Mono(length);
    // The delay is a whole number of samples, so the pitch is rounded too, more noticeably on high
    // notes.
    auto period = static_cast<std::size_t>(std::lround(kRate / MidiToHz(midi)));
    std::vector<float> line(period);
    Noise noise(seed);
    Biquad soften(Biquad::Type::LowPass, 3500, 0.7);
    for (float& x : line) x = soften.Process(noise.White());
    std::size_t idx = 0;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        std::size_t next = (idx + 1) % period;
        float y = line[idx];
        // Averaging neighbours is a gentle low-pass, so each trip round the line takes more from
        // the highs than the lows; the factor 0.997 makes the whole string die away.
        line[idx] = 0.5f * (line[idx] + line[next]) * 0.997f;
        idx = next;
        s.at(i) = y;
    }
    s.FadeOut(0.03);
    s.Normalize(1);
    return s;
}

// A short synth chord hit on the off-beats of the in-game loop.
Signal Stab(const Chord& chord, double length) {
    Signal s = Signal::Mono(length);
    // Two saws per note, at 0.997 and 1.003 of its frequency. Each needs its own slot, 2n or 2n +
    // 1, because an oscillator carries its state from sample to sample.
    std::vector<SawOscillator> oscs(chord.size() * 2);
    Biquad lp;
    for (std::size_t i = 0; i < s.frames(); ++i) {
        double t = static_cast<double>(i) / kRate;
        if (i % 16 == 0) lp.Set(Biquad::Type::LowPass, 500 + 3500 * std::exp(-t / 0.05), 1.0);
        float x = 0;
        for (std::size_t n = 0; n < chord.size(); ++n) {
            double f = MidiToHz(chord[n] + 12);
            x += oscs[2 * n].Next(f * 0.997) + oscs[2 * n + 1].Next(f * 1.003);
        }
        s.at(i) = lp.Process(x) * AttackDecay(t, 0.002, 0.07);
    }
    s.FadeOut(0.01);
    s.Normalize(1);
    return s;
}

}  // namespace

Signal MainInterface() {
    // A minor, 96 BPM, four bars (10 s): Am - F - C - G.
    Loop loop(96, 4);
    // Inversions are picked so that no voice moves more than two semitones between bars, the
    // return to the top included.
    const std::array<Chord, 4> chords{{{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}}};
    const std::array<int, 4> roots{45, 41, 48, 43};
    const std::array<int, 8> arp{0, 1, 2, 1, 0, 2, 1, 2};
    Signal kick = Kick(52, 0.16), clap = Clap(), shaker = Hat(0.018, 620);
    for (int bar = 0; bar < 4; ++bar) {
        double b0 = bar * 4.0;
        const Chord& c = chords[bar];
        loop.Put(Pad(c, 0, loop.Beat(4) - 0.1, 1400), b0, 0.32f, 0, 0.6f);
        loop.Put(Bass(roots[bar], loop.Beat(1.8), 500), b0, 0.42f);
        loop.Put(Bass(roots[bar], loop.Beat(1.3), 500), b0 + 2, 0.38f);
        loop.Put(Bass(roots[bar] + 12, loop.Beat(0.4), 600), b0 + 3.5, 0.3f);
        for (int step = 0; step < 8; ++step) {
            // The arpeggio plays an octave above the pad and its fifth step two octaves above: in
            // the first bar that is 57 + 24 = 81.
            int note = c[arp[step]] + 12 + (step == 4 ? 12 : 0);
            float pan = step % 2 ? 0.35f : -0.35f;
            // Seeds run from 630 to 661 without repeating, so every pluck starts from different
            // noise.
            loop.Put(Pluck(note, 0.9, 630u + bar * 8 + step), b0 + step * 0.5, 0.22f, pan, 0.5f);
        }
        loop.Put(kick, b0, 0.7f);
        loop.Put(kick, b0 + 2.5, 0.5f);
        loop.Put(clap, b0 + 1, 0.3f, 0, 0.4f);
        loop.Put(clap, b0 + 3, 0.3f, 0, 0.4f);
        for (int e = 0; e < 8; ++e) loop.Put(shaker, b0 + e * 0.5, e % 2 ? 0.16f : 0.08f, 0.4f);
    }
    return loop.Render(0.85f, 0.45f);
}

Signal InGame() {
    // D minor, 128 BPM, eight bars (15 s): Dm Dm Bb C / Dm Dm Gm A, with a snare fill into the top.
    Loop loop(128, 8);
    const std::array<Chord, 8> chords{{{50, 53, 57},
                                       {50, 53, 57},
                                       {50, 53, 58},
                                       {52, 55, 60},
                                       {50, 53, 57},
                                       {50, 53, 57},
                                       {50, 55, 58},
                                       {49, 52, 57}}};
    const std::array<int, 8> roots{38, 38, 34, 36, 38, 38, 31, 33};
    // Semitones added to the root on each eighth note; the third, sixth and eighth jump up an
    // octave.
    const std::array<int, 8> bassOctave{0, 0, 12, 0, 0, 12, 0, 12};
    // The drums do not depend on the chord, so each is made once and reused for all its hits.
    Signal kick = Kick(48, 0.12), snare = Snare(640), closed = Hat(0.01, 650), open = Hat(0.06, 651);
    for (int bar = 0; bar < 8; ++bar) {
        double b0 = bar * 4.0;
        const Chord& c = chords[bar];
        loop.Put(Pad(c, -1, loop.Beat(4) - 0.05, 900), b0, 0.18f, 0, 0.3f);
        for (int e = 0; e < 8; ++e)
            loop.Put(Bass(roots[bar] + bassOctave[e], loop.Beat(0.42), 1500), b0 + e * 0.5,
                     e % 2 ? 0.36f : 0.46f);
        for (double at : {0.75, 1.5, 2.75, 3.5})
            loop.Put(Stab(c, 0.25), b0 + at, 0.2f, at > 2 ? 0.3f : -0.3f, 0.5f);
        for (int q = 0; q < 4; ++q) loop.Put(kick, b0 + q, 0.8f);
        loop.Put(snare, b0 + 1, 0.5f, 0, 0.3f);
        loop.Put(snare, b0 + 3, 0.5f, 0, 0.3f);
        for (int s = 0; s < 16; ++s) {
            // The third sixteenth of each beat, halfway through it, takes the open hat in place of
            // the closed one.
            if (s % 4 == 2) {
                loop.Put(open, b0 + s * 0.25, 0.2f, 0.25f);
                continue;
            }
            loop.Put(closed, b0 + s * 0.25, s % 2 ? 0.1f : 0.16f, 0.25f);
        }
    }
    // The turnaround: sixteenth snares rising in level over the last two beats.
    for (int s = 0; s < 8; ++s) loop.Put(snare, 30 + s * 0.25, 0.15f + 0.04f * s, 0, 0.3f);
    return loop.Render(0.6f, 0.3f);
}

}  // namespace synth::music
