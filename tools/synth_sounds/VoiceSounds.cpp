/*
 * Builds voice clips in two ways. The cries fill a VoiceSpec through Cry, adjust a few fields,
 * render it with Voice and pass the result to Finish. The announcer runs espeak-ng as a child
 * process through Speak, reads back its WAV file, then filters, drives and echoes it;
 * HeadShotEffect mixes that result with a synthetic hit.
 */
#include "VoiceSounds.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "Biquad.h"
#include "Noise.h"
#include "Parts.h"
#include "WavFile.h"

namespace synth::voices {

namespace {

// Formant centres (F1, F2, F3) of the vowels the cries use.
struct Vowel {
    double f1, f2, f3;
};
constexpr Vowel kUh{640, 1190, 2390};
constexpr Vowel kAh{730, 1090, 2440};
constexpr Vowel kOh{570, 840, 2410};
constexpr Vowel kAw{600, 900, 2300};
constexpr Vowel kEh{530, 1840, 2480};

// Spreads the two vowels over the a and b formant fields; fields not set here keep VoiceSpec's
// defaults unless the caller changes them.
VoiceSpec Cry(double length, double f0a, double f0b, Vowel a, Vowel b, double decay, std::uint64_t seed) {
    VoiceSpec s;
    s.length = length;
    s.f0Start = f0a;
    s.f0End = f0b;
    s.f1a = a.f1, s.f2a = a.f2, s.f3a = a.f3;
    s.f1b = b.f1, s.f2b = b.f2, s.f3b = b.f3;
    s.decay = decay;
    s.seed = seed;
    return s;
}

Signal Finish(Signal s, float peak) {
    // Level first: the trim threshold is absolute, so it must meet the clip at its final loudness.
    s.Normalize(peak);
    s.TrimTail(0.0005f);
    return s;
}

// Makes one shell word of the string: single quotes stop expansion, and an inner quote closes,
// escapes and reopens, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Drops the near-silence espeak-ng puts before the words, so the call lands on the kill.
void TrimHead(Signal& s, float threshold) {
    std::size_t first = 0;
    while (first < s.frames() && std::abs(s.at(first)) < threshold) ++first;
    // Steps back 5 ms (240 frames) from the first sample that reaches the threshold, to keep the
    // onset. Only channel 0 is examined, and an all-quiet clip keeps its last 5 ms.
    first = first > Signal::Frames(0.005) ? first - Signal::Frames(0.005) : 0;
    s.data().erase(s.data().begin(), s.data().begin() + static_cast<std::ptrdiff_t>(first * s.channels()));
}

Signal Speak(const SpeechContext& ctx, const std::string& text) {
    std::filesystem::create_directories(ctx.scratch);
    std::string slug;
    for (char c : text) slug += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    std::filesystem::path file = ctx.scratch / ("speech_" + slug + ".wav");
    // A deep, slightly slow male voice; the plain English voice if that variant is missing.
    for (const char* voice : {"en-us+m3", "en"}) {
        std::string cmd = Quote(ctx.espeak) + " -v " + voice + " -s 140 -p 30 -a 180 -w " +
                          Quote(file.string()) + " " + Quote(text) + " 2>/dev/null";
        // A zero exit status alone is not enough: the file must exist too, or the next voice is
        // tried.
        if (std::system(cmd.c_str()) == 0 && std::filesystem::exists(file)) {
            Signal s = WavFile::Read(file);
            std::filesystem::remove(file);
            return s;
        }
    }
    throw std::runtime_error("espeak-ng (" + ctx.espeak + ") could not speak \"" + text +
                             "\"; install it with scripts/deps (Debian package espeak-ng)");
}

}  // namespace

Signal PainSmall() {
    VoiceSpec s = Cry(0.28, 165, 120, kUh, kUh, 0.12, 501);
    s.breath = 0.25;
    return Finish(Voice(s), 0.8f);
}

Signal PainBig() {
    VoiceSpec s = Cry(0.5, 200, 140, kAh, kUh, 0.22, 502);
    s.attack = 0.01;
    s.breath = 0.2;
    s.jitter = 0.6;
    return Finish(Voice(s), 0.9f);
}

Signal Death() {
    VoiceSpec s = Cry(1.0, 185, 75, kAh, kOh, 0.45, 503);
    s.roughRate = 18;
    s.roughDepth = 0.25;
    s.jitter = 0.5;
    return Finish(Voice(s), 0.9f);
}

Signal Drowning() {
    VoiceSpec s = Cry(0.8, 150, 120, kUh, kOh, 0.4, 504);
    s.roughRate = 11;
    s.roughDepth = 0.8;
    s.breath = 0.35;
    Signal out = Voice(s);
    // Bubbles: short rising sine chirps.
    Noise n(505);
    for (int k = 0; k < 9; ++k) {
        Signal bubble = Thump(0.04, n.Range(500, 900), n.Range(1100, 1600), 0.015, 0.01);
        // Add drops whatever runs past the end. Starts are drawn up to 0.7 s, so a 0.04 s chirp is
        // over before the 0.8 s asked of the voice.
        out.Add(bubble, n.Range(0, 0.7), 0.3f);
    }
    return Finish(std::move(out), 0.8f);
}

Signal DrowningDeath() {
    VoiceSpec s = Cry(1.5, 140, 70, kUh, kOh, 0.7, 506);
    s.roughRate = 9;
    s.roughDepth = 0.85;
    s.breath = 0.4;
    Signal out = Voice(s);
    Noise n(507);
    for (int k = 0; k < 16; ++k)
        out.Add(Thump(0.05, n.Range(400, 800), n.Range(1000, 1500), 0.015, 0.012), n.Range(0, 1.4), 0.3f);
    return Finish(std::move(out), 0.8f);
}

Signal BotHurt(int v) {
    const Vowel vowels[] = {kUh, kAh, kEh};
    // The variant moves length, pitch and vowel together: 0 gives 0.3 s from 130 to 100 with kUh,
    // 2 gives 0.38 s from 180 to 130 with kEh. It must not be negative, as it indexes the array.
    VoiceSpec s = Cry(0.3 + 0.04 * v, 130 + 25 * v, 100 + 15 * v, vowels[v % 3], kUh, 0.13, 510u + v);
    s.breath = 0.22;
    return Finish(Voice(s), 0.8f);
}

Signal BotDeath(int v) {
    VoiceSpec s = Cry(0.9, 160 + 20 * v, 70, v ? kEh : kAh, kOh, 0.4, 520u + v);
    s.roughRate = 15;
    s.roughDepth = 0.3;
    return Finish(Voice(s), 0.85f);
}

Signal ZombieHurt() {
    VoiceSpec s = Cry(0.45, 85, 70, kAw, kAh, 0.2, 530);
    s.roughRate = 32;
    s.roughDepth = 0.7;
    s.breath = 0.45;
    return Finish(Voice(s), 0.85f);
}

Signal ZombieDeath() {
    VoiceSpec s = Cry(1.4, 95, 45, kAh, kOh, 0.6, 531);
    s.roughRate = 27;
    s.roughDepth = 0.75;
    s.breath = 0.5;
    s.jitter = 0.8;
    return Finish(Voice(s), 0.9f);
}

Signal ZombieGroan(int v) {
    VoiceSpec s = Cry(1.6 + 0.3 * v, 70 + 8 * v, 60, kOh, kAw, 0.9, 540u + v);
    s.attack = 0.25;
    s.roughRate = 23 + 4 * v;
    s.roughDepth = 0.6;
    s.breath = 0.5;
    return Finish(Voice(s), 0.7f);
}

Signal Announcement(const SpeechContext& ctx, const std::string& text) {
    Signal dry = Speak(ctx, text);
    TrimHead(dry, 0.01f);
    Biquad hp(Biquad::Type::HighPass, 140, 0.707), presence(Biquad::Type::Peak, 2600, 1.0, 5.0);
    for (float& x : dry.data()) x = presence.Process(hp.Process(x));
    // Full scale before the drive, so the saturation bites equally whatever level espeak-ng wrote.
    dry.Normalize(1);
    dry.SoftClip(1.8f);
    // The extra 0.5 s holds the later echo, which ends 0.24 s after the words.
    Signal out = Signal::Mono(dry.seconds() + 0.5);
    out.Add(dry, 0, 1.0f);
    // Copied after the filtering and drive, then darkened once; both echoes share it.
    Signal echo = dry;
    Biquad dark(Biquad::Type::LowPass, 2500, 0.7);
    for (float& x : echo.data()) x = dark.Process(x);
    out.Add(echo, 0.11, 0.28f);
    out.Add(echo, 0.24, 0.12f);
    return Finish(std::move(out), 0.92f);
}

Signal HeadShotEffect(const SpeechContext& ctx) {
    Signal words = Announcement(ctx, "Head shot!");
    // The words start at 0.06 s and the buffer adds 0.1 s, so they fit whole with 0.04 s to spare.
    Signal out = Signal::Mono(words.seconds() + 0.1);
    out.Add(Bell(2900, 0.6, 0.12), 0, 0.5f);
    out.Add(NoiseBurst({0.03, 0.0001, 0.003, 2500, 16000, 550}), 0, 0.4f);
    out.Add(words, 0.06, 1.0f);
    // Levelled again, since the hit is added to words that already peak near 0.92.
    return Finish(std::move(out), 0.92f);
}

}  // namespace synth::voices
