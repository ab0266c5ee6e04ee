/*
 * Checks the mixer's timing and arithmetic to the exact sample: clock, scheduled starts, pitch,
 * loops, gains, pausing, voice limits and the limited device output. Tests start voices with Play,
 * advance the mixer with Mix or MixLeft, then read the samples or a voice's Status. Time moves
 * only when frames are mixed, so the order of Play, parameter changes and mixing decides which
 * sample a change lands on. Constant clips make sounding frames countable, and ramps show which
 * clip position was heard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AudioTestClips.h"
#include "engine/audio/Mixer.h"

using namespace engine;
using audiotest::Constant;
using audiotest::Ramp;

namespace {

constexpr int kRate = Mixer::kSampleRate;

// Runs the mixer in blocks of `block` frames (as a device would) and returns the left channel.
std::vector<float> MixLeft(Mixer& mixer, int frames, int block = 512) {
    // Each call goes on from the mixer's current clock, so index 0 of the result is the first
    // frame mixed by this call and not sample 0 of the mixer.
    std::vector<float> left;
    std::vector<float> buf(static_cast<size_t>(block) * 2);
    for (int done = 0; done < frames; done += block) {
        // The last block is cut to the frames left, so the clock advances by exactly the requested
        // number.
        int n = std::min(block, frames - done);
        mixer.Mix(buf.data(), n);
        for (int i = 0; i < n; ++i) left.push_back(buf[static_cast<size_t>(i) * 2]);
    }
    return left;
}

long FirstNonZero(const std::vector<float>& s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] != 0.f) return static_cast<long>(i);
    // A result of -1 means the whole signal was silent. Callers must check for it before using the
    // value as an index.
    return -1;
}

long CountNonZero(const std::vector<float>& s) {
    long n = 0;
    // The comparison adds 1 for each sample that is not exactly zero.
    for (float x : s) n += x != 0.f;
    return n;
}

}  // namespace

TEST(MixerClock, AdvancesByTheSamplesMixed) {
    Mixer mixer;
    EXPECT_EQ(mixer.DspTime(), 0.0);
    std::vector<float> buf(2 * 1000);
    mixer.Mix(buf.data(), 1000);
    mixer.Mix(buf.data(), 440);
    // A null buffer produces no samples but still moves the clock: 1000 + 440 + 960 = 2400.
    mixer.Mix(nullptr, 960);
    EXPECT_EQ(mixer.SamplesMixed(), 2400);
    EXPECT_DOUBLE_EQ(mixer.DspTime(), 2400.0 / kRate);
}

// One scheduled start: the requested time in seconds, the device block size, and the absolute
// sample on which the sound must begin.
struct ScheduleCase {
    const char* name;
    double startTime;
    // Clock time already mixed when the voice is scheduled.
    double mixedBefore;
    int block;
    long expectedFirstSample;
};

class MixerScheduledStart : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(MixerScheduledStart, FirstSoundIsOnTheScheduledSample) {
    const ScheduleCase& c = GetParam();
    Mixer mixer;
    // Rounding keeps a product such as 0.02 * 48000 from being cut to 959 if it falls just below
    // 960.
    auto before = static_cast<int>(std::llround(c.mixedBefore * kRate));
    mixer.Mix(nullptr, before);
    mixer.Play(Constant(48000, 0.5f), {}, Mixer::SampleAt(c.startTime));
    std::vector<float> out = MixLeft(mixer, 6000, c.block);
    long first = FirstNonZero(out);
    // This has to stop the test on silence, because first is used as an index below.
    ASSERT_GE(first, 0);
    // The output index counts from the frames already mixed. For AheadOfRunningClock, 48000 are
    // mixed first, so the sound shows up at index 3216 and 48000 + 3216 = 51216.
    EXPECT_EQ(before + first, c.expectedFirstSample);
    // The clip's first frame, not an interpolated ramp into it.
    EXPECT_FLOAT_EQ(out[static_cast<size_t>(first)], 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerScheduledStart,
                         ::testing::Values(
                             // 0.0123456 s = sample 592.59: lands on 593, inside the second 512-frame block.
                             ScheduleCase{"MidBlock", 0.0123456, 0, 512, 593},
                             ScheduleCase{"OddBlockSize", 0.05, 0, 441, 2400},
                             ScheduleCase{"OnBlockBoundary", 1024.0 / kRate, 0, 512, 1024},
                             // One shot ahead of a clock that is already running, as the weapons schedule.
                             ScheduleCase{"AheadOfRunningClock", 0.097 * 11, 1.0, 256, 51216},
                             // Too late: starts at the first frame mixed after the call.
                             ScheduleCase{"AlreadyPast", 0.01, 0.02, 512, 960}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PitchCase {
    float pitch;
    long expectedFrames;
};

class MixerPitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(MixerPitch, DurationScalesInverselyWithPitch) {
    Mixer mixer;
    mixer.Play(Constant(4800), {.pitch = GetParam().pitch});
    // 12000 frames outlast the longest case, 4800 / 0.5 = 9600, so the voice has ended and been
    // removed by the time it is counted.
    std::vector<float> out = MixLeft(mixer, 12000);
    EXPECT_EQ(CountNonZero(out), GetParam().expectedFrames);
    EXPECT_EQ(mixer.VoiceCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerPitch,
                         ::testing::Values(PitchCase{1.f, 4800}, PitchCase{2.f, 2400},
                                           PitchCase{0.5f, 9600}));

TEST(MixerPitch, HalfPitchInterpolatesBetweenFrames) {
    Mixer mixer;
    // The read position moves half a frame per output frame: 0, 0.5, 1. The ramp holds 1e-5 and
    // 2e-5 in its first two frames, so the middle output is their mean, 1.5e-5.
    mixer.Play(Ramp(10), {.pitch = 0.5f});
    std::vector<float> out = MixLeft(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 1e-5f);
    EXPECT_FLOAT_EQ(out[1], 1.5e-5f);
    EXPECT_FLOAT_EQ(out[2], 2e-5f);
}

TEST(MixerLoop, WrapsToTheFirstFrameAndKeepsPlaying) {
    Mixer mixer;
    Mixer::VoiceId id = mixer.Play(Ramp(100), {.loop = true});
    // Blocks of 128 put the wraps at frames 100, 200 and 300 inside a block, where a loop handled
    // only at block edges would show a gap.
    std::vector<float> out = MixLeft(mixer, 350, 128);
    for (int i = 0; i < 350; ++i)
        ASSERT_FLOAT_EQ(out[static_cast<size_t>(i)], (i % 100 + 1) / 100000.f) << "frame " << i;
    EXPECT_TRUE(mixer.Status(id).alive);
    // After 350 frames the voice has wrapped three times and stands at 350 - 300 = 50.
    EXPECT_DOUBLE_EQ(mixer.Status(id).clipFrame, 50.0);
}

TEST(MixerLoop, EndSampleStopsALoopExactly) {
    Mixer mixer;
    Mixer::VoiceId id = mixer.Play(Constant(100), {.loop = true});
    // The end is exclusive: samples 0 to 776 sound, which is seven full loops and 77 frames of the
    // eighth.
    mixer.SetEndSample(id, 777);
    std::vector<float> out = MixLeft(mixer, 2000);
    EXPECT_EQ(CountNonZero(out), 777);
    EXPECT_FALSE(mixer.Status(id).alive);
}

struct SilenceCase {
    const char* name;
    Mixer::VoiceParams params;
};

// Each way of silencing a voice must leave its position running, so that it comes back where it
// would have been and not where it went quiet.
class MixerSilence : public ::testing::TestWithParam<SilenceCase> {};

TEST_P(MixerSilence, IsSilentButKeepsAdvancing) {
    Mixer mixer;
    // No frame of the ramp is zero, so silence can only come from the parameters. 2000 frames also
    // keep the voice alive through both mixes.
    Mixer::VoiceId id = mixer.Play(Ramp(2000), GetParam().params);
    std::vector<float> out = MixLeft(mixer, 1000);
    EXPECT_EQ(CountNonZero(out), 0);
    EXPECT_DOUBLE_EQ(mixer.Status(id).clipFrame, 1000.0);
    mixer.SetParams(id, {});
    // The gain glides up over the next block, from the position the voice reached.
    out = MixLeft(mixer, 512);
    EXPECT_EQ(out[0], 0.f);
    EXPECT_GT(out[1], 0.f);
    // Output frame 511 plays clip frame 1000 + 511, which holds 1512e-5. The gain has covered 511
    // of the block's 512 steps by then.
    EXPECT_NEAR(out[511], 1512e-5f * 511 / 512, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerSilence,
                         ::testing::Values(SilenceCase{"VolumeZero", {.volume = 0}},
                                           SilenceCase{"Muted", {.mute = true}},
                                           SilenceCase{"ZeroGains", {.gainLeft = 0, .gainRight = 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MixerVoices, OneShotsOverlapAndSum) {
    Mixer mixer;
    mixer.Play(Constant(300, 0.25f), {});
    // The first voice is 100 frames in when the second starts, so they overlap for its remaining
    // 200 and the second plays alone for 100 more.
    mixer.Mix(nullptr, 100);
    mixer.Play(Constant(300, 0.25f), {});
    std::vector<float> out = MixLeft(mixer, 400);
    EXPECT_FLOAT_EQ(out[0], 0.5f);     // both
    EXPECT_FLOAT_EQ(out[199], 0.5f);   // both
    EXPECT_FLOAT_EQ(out[200], 0.25f);  // the first has ended
    EXPECT_FLOAT_EQ(out[299], 0.25f);
    EXPECT_EQ(out[300], 0.f);
}

TEST(MixerVoices, StereoClipKeepsItsChannelsAndGainsApplyPerSide) {
    Mixer mixer;
    auto clip = std::make_shared<AudioClip>("lr", 2, kRate, std::vector<float>{0.2f, 0.4f, 0.2f, 0.4f});
    // Left is 0.2 * 0.5 * 1 = 0.1 and right is 0.4 * 0.5 * 0.5 = 0.1. Swapped or merged channels
    // would not give equal sides.
    mixer.Play(clip, {.volume = 0.5f, .gainLeft = 1.f, .gainRight = 0.5f});
    std::vector<float> buf(8);
    mixer.Mix(buf.data(), 2);
    EXPECT_FLOAT_EQ(buf[0], 0.1f);
    EXPECT_FLOAT_EQ(buf[1], 0.1f);
}

// The sum itself is exact; what a device plays is limited, late by the look-ahead, never clipped.
TEST(MixerVoices, VoicesThatPileUpAreLimitedOnTheWayToTheDevice) {
    // Both mixers get the same four voices, so the plain sum can be set against what the device
    // path makes of it.
    Mixer plain, device;
    for (Mixer* m : {&plain, &device})
        for (int i = 0; i < 4; ++i) m->Play(Constant(4800, 0.9f), {});
    std::vector<float> sum(9600), played(9600);
    plain.Mix(sum.data(), 4800);
    device.MixToDevice(played.data(), 4800);
    // Four voices at 0.9 add up to 3.6, and Mix hands that out without limiting it.
    EXPECT_FLOAT_EQ(sum[0], 3.6f);
    float loudest = 0;
    for (float x : played) loudest = std::max(loudest, std::fabs(x));
    EXPECT_LE(loudest, Limiter::kCeiling);
    EXPECT_GT(loudest, 0.8f) << "turned down to the ceiling, not to silence";
    EXPECT_EQ(played[0], 0.f) << "the look-ahead delays the sound";
    // The first audible frame comes after the look-ahead. The factor 2 turns frames into
    // interleaved samples.
    EXPECT_NE(played[Limiter::kLookAheadFrames * 2], 0.f);
    const Mixer::OutputLevels levels = device.Levels();
    EXPECT_EQ(levels.frames, 4800);
    EXPECT_FLOAT_EQ(levels.loudestSum, 3.6f);
    // The count is in samples, not frames: 4800 frames of two channels, all at 3.6.
    EXPECT_EQ(levels.clippedSum, 9600) << "a hard clamp would have clipped every sample";
    EXPECT_FLOAT_EQ(levels.loudestOut, loudest);
    EXPECT_EQ(levels.clippedOut, 0);
}

TEST(MixerVoices, PauseHoldsThePositionAndDelaysAPendingStart) {
    Mixer mixer;
    Mixer::VoiceId playing = mixer.Play(Ramp(1000), {});
    Mixer::VoiceId pending = mixer.Play(Constant(1000), {}, 300);
    mixer.Mix(nullptr, 100);
    mixer.SetPaused(playing, true);
    mixer.SetPaused(pending, true);
    mixer.Mix(nullptr, 500);
    // Only the 100 frames mixed before the pause count, although the clock now stands at 600.
    EXPECT_DOUBLE_EQ(mixer.Status(playing).clipFrame, 100.0);
    EXPECT_FALSE(mixer.Status(pending).started);
    mixer.SetPaused(playing, false);
    mixer.SetPaused(pending, false);
    // The playing voice is stopped so that the first nonzero sample can only belong to the pending
    // one.
    mixer.Stop(playing);
    std::vector<float> out = MixLeft(mixer, 400);
    // 200 frames of delay were left when it was paused at sample 100; it resumes at 600.
    EXPECT_EQ(FirstNonZero(out), 200);
}

TEST(MixerVoices, VolumeChangeGlidesAcrossOneBlock) {
    Mixer mixer;
    Mixer::VoiceId id = mixer.Play(Constant(48000, 1.f), {});
    // One block at the old volume first, so the change below starts from a settled full gain.
    MixLeft(mixer, 256);
    mixer.SetParams(id, {.volume = 0.f});
    std::vector<float> out = MixLeft(mixer, 256);
    EXPECT_GT(out[0], 0.99f);
    EXPECT_LT(out[255], 0.01f);
    // A fall that never turns back up rules out a jump or ripple inside the block.
    for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(out[i], out[i - 1]);
}

TEST(MixerVoices, NullOutputEndsVoicesWhereRealMixingWould) {
    Mixer real, silent;
    Mixer::VoiceId a = real.Play(Constant(1000), {.pitch = 1.5f});
    Mixer::VoiceId b = silent.Play(Constant(1000), {.pitch = 1.5f});
    // At pitch 1.5, 666 frames bring the position to 999, still inside the 1000-frame clip. One
    // more frame takes it to 1000.5, past the end, so both mixers must drop the voice on that same
    // frame.
    MixLeft(real, 666);
    silent.Mix(nullptr, 666);
    EXPECT_TRUE(real.Status(a).alive);
    EXPECT_TRUE(silent.Status(b).alive);
    MixLeft(real, 1);
    silent.Mix(nullptr, 1);
    EXPECT_FALSE(real.Status(a).alive);
    EXPECT_FALSE(silent.Status(b).alive);
}

TEST(MixerVoices, AFullMixerDropsTheOldestOneShotBeforeAnyLoop) {
    Mixer mixer;
    Mixer::VoiceId music = mixer.Play(Constant(100), {.loop = true});
    Mixer::VoiceId oldest = mixer.Play(Constant(100), {});
    // Counting starts at 2 because the loop and the oldest one-shot already hold two places. The
    // mixer is then exactly full, and the next Play has to evict a voice.
    for (int i = 2; i < Mixer::kMaxVoices; ++i) mixer.Play(Constant(100), {});
    Mixer::VoiceId newest = mixer.Play(Constant(100), {});
    EXPECT_EQ(mixer.VoiceCount(), Mixer::kMaxVoices);
    // The loop is the oldest voice of all, so its survival shows that looping outranks age when a
    // voice is dropped.
    EXPECT_TRUE(mixer.Status(music).alive);
    EXPECT_FALSE(mixer.Status(oldest).alive);
    EXPECT_TRUE(mixer.Status(newest).alive);
}

TEST(MixerVoices, NullOrEmptyClipPlaysNothing) {
    Mixer mixer;
    // An id of 0 stands for no voice, so a caller can tell that nothing was started.
    EXPECT_EQ(mixer.Play(nullptr, {}), 0u);
    EXPECT_EQ(mixer.Play(std::make_shared<AudioClip>("empty", 1, kRate, std::vector<float>{}), {}), 0u);
    EXPECT_EQ(mixer.VoiceCount(), 0);
}
