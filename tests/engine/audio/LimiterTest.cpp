/*
 * Drives the limiter with interleaved stereo signals and compares its output with the input.
 * Stereo builds a signal from a function of the frame number, Limit runs it through a fresh
 * limiter block by block, and Peak measures the result. The output comes kLag frames late, so
 * comparisons with the input shift by kLag frames, or kLag * 2 samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/audio/Limiter.h"

using engine::Limiter;

namespace {

constexpr int kLag = Limiter::kLookAheadFrames;

// Both channels get the same value, and the function is called once per frame in rising order,
// which matters for a function that keeps state.
std::vector<float> Stereo(int frames, float (*sample)(int frame)) {
    std::vector<float> s(static_cast<size_t>(frames) * 2);
    for (int f = 0; f < frames; ++f)
        s[static_cast<size_t>(f) * 2] = s[static_cast<size_t>(f) * 2 + 1] = sample(f);
    return s;
}

// Through the limiter in device-sized blocks.
std::vector<float> Limit(std::vector<float> s, int block = 512) {
    // One limiter serves all blocks, because its delayed samples and gain must carry over from
    // block to block. The last block may be shorter, and the final kLag input frames never reach
    // the output.
    Limiter limiter;
    const int frames = static_cast<int>(s.size() / 2);
    for (int done = 0; done < frames; done += block)
        limiter.Process(s.data() + static_cast<size_t>(done) * 2, std::min(block, frames - done));
    return s;
}

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float x : s) p = std::max(p, std::fabs(x));
    return p;
}

struct LoudCase {
    const char* name;
    float (*sample)(int frame);
};

const LoudCase kLoud[] = {
    {"a sudden full-scale step", [](int f) { return f < 1000 ? 0.f : 4.f; }},
    {"a single spike", [](int f) { return f == 3000 ? 25.f : 0.01f; }},
    {"a loud sine", [](int f) { return 3.f * std::sin(f * 0.05f); }},
    {"gunfire bursts",
     [](int f) {
         // Bursts fill every second stretch of 2400 frames. Within one, the level falls by a
         // factor of e every 400 frames.
         return (f / 2400) % 2 == 0 ? 2.5f * std::sin(f * 0.3f) * std::exp(-(f % 2400) / 400.f) : 0.f;
     }},
    {"noise far past full scale",
     [](int f) {
         // The fixed seed gives the same noise on each run of the program, and static keeps the
         // sequence going from one frame to the next.
         static std::mt19937 rng(7);
         (void)f;
         return std::uniform_real_distribution<float>(-8.f, 8.f)(rng);
     }},
};

}  // namespace

TEST(Limiter, NoLoudInputComesOutPastTheCeiling) {
    for (const LoudCase& c : kLoud) {
        const std::vector<float> out = Limit(Stereo(48000, c.sample));
        EXPECT_LE(Peak(out), Limiter::kCeiling) << c.name;
        EXPECT_GT(Peak(out), 0.5f) << c.name << ": limited, not silenced";
    }
}

TEST(Limiter, QuietSoundPassesUnchangedOnlyLate) {
    const std::vector<float> in = Stereo(9600, [](int f) { return 0.5f * std::sin(f * 0.02f); });
    // A block of 333 does not divide 9600 frames: 28 full blocks leave 276, so uneven calls are
    // covered too.
    const std::vector<float> out = Limit(in, 333);
    for (size_t i = 0; i + kLag * 2 < in.size(); ++i)
        ASSERT_FLOAT_EQ(out[i + kLag * 2], in[i]) << "sample " << i;
}

TEST(Limiter, GainFallsSmoothlyBeforeAPeakAndRecoversAfterIt) {
    // Quiet, one loud stretch, quiet again.
    const std::vector<float> in =
        Stereo(48000, [](int f) { return (f >= 10000 && f < 12000 ? 4.f : 0.25f) * (f % 2 ? 1.f : -1.f); });
    const std::vector<float> out = Limit(in);
    auto gainAt = [&](int frame) {
        const size_t i = static_cast<size_t>(frame + kLag) * 2;
        // The division is sound because the input alternates between plus and minus 0.25 or 4 and
        // is never zero.
        return std::fabs(out[i] / in[static_cast<size_t>(frame) * 2]);
    };
    EXPECT_FLOAT_EQ(gainAt(9000), 1.f) << "untouched well before";
    EXPECT_LT(gainAt(9999), 0.9f) << "already turned down when the loud stretch starts";
    float biggestStep = 0;
    // The last step compares frames 9999 and 10000, so the edge of the loud stretch is included.
    for (int f = 9000; f < 10000; ++f)
        biggestStep = std::max(biggestStep, std::fabs(gainAt(f + 1) - gainAt(f)));
    EXPECT_LT(biggestStep, 0.01f) << "the fall is a ramp, not a jump";
    EXPECT_LT(gainAt(12200), 1.f) << "the release takes its time";
    EXPECT_GT(gainAt(40000), 0.99f) << "and comes back";
}

TEST(Limiter, NonFiniteInputIsSilence) {
    std::vector<float> in(2000, 0.1f);
    in[500] = std::numeric_limits<float>::quiet_NaN();
    in[700] = std::numeric_limits<float>::infinity();
    const std::vector<float> out = Limit(in);
    for (float x : out) ASSERT_TRUE(std::isfinite(x));
    // Index 500 is the left sample of frame 250. Two samples on is the next frame of the same
    // channel, which must already be back at 0.1, so a bad sample leaves no trace in the gain.
    EXPECT_EQ(out[500 + kLag * 2], 0.f);
    EXPECT_FLOAT_EQ(out[502 + kLag * 2], 0.1f);
}
