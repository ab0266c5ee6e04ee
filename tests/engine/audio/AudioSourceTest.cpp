/*
 * Checks AudioSource, AudioListener and the audio clock together in a small world with no sound
 * hardware. AudioWorld steps its World in frames of 0.02 s, and the audio system on the null
 * device moves the mixer's clock on with them, so positions and clip ends can be worked out in
 * numbers. Tests look at a source's own state, at the mixer's voice count, or at samples mixed on
 * the spot by Listen. Changes to a source's fields need a further frame before they are looked for
 * in the mixed sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "AudioTestClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;
using audiotest::Constant;
using audiotest::Ramp;

namespace {

// At 48000 samples a second one frame is 960 samples.
constexpr float kFrame = 0.02f;

// A headless world with audio on the null device, stepped at 50 frames a second.
class AudioWorld : public ::testing::Test {
protected:
    // audio_ is made by calling into world_, so world_ must stay declared before it. The world
    // owns the system.
    AudioWorld() : audio_(world_.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null))) {}

    AudioSource* MakeSource(AudioClipPtr clip, const char* name = "speaker") {
        GameObject* go = world_.ActiveScene().CreateGameObject(name);
        auto* s = go->AddComponent<AudioSource>();
        // Turned off so that a test decides for itself when and how the source starts.
        s->playOnAwake = false;
        s->clip = std::move(clip);
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world_.Step(kFrame);
    }
    // One block mixed for real after the frame's updates: what the speakers would play next.
    std::vector<float> Listen(int frames = 256) {
        // The output is stereo with the channels interleaved, so out[0] is the left side of the
        // first frame and out[1] its right.
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        audio_->mixer().Mix(out.data(), frames);
        return out;
    }

    World world_;
    AudioSystem* audio_;
};

}  // namespace

// Uses no fixture, because the point is a world that has no audio system: the clock stays at zero
// even when the world steps.
TEST(AudioClockWithoutAudio, ReadsZero) {
    EXPECT_EQ(AudioSettings::dspTime(), 0.0);
    World world;
    world.Step(0.5f);
    EXPECT_EQ(AudioSettings::dspTime(), 0.0);
}

TEST_F(AudioWorld, NullDeviceClockFollowsTheGameLoopsRealTime) {
    Time::SetTimeScale(0.25f);
    Frames(40);
    Time::SetTimeScale(0);  // a paused game still hears its menus
    Frames(10);
    Time::SetTimeScale(1);
    world_.Step(0.75f);  // a hitch longer than the game-time cap
    // Real time adds up to 0.8 + 0.2 + 0.75 = 1.75 s, whatever the time scale. Game time gets a
    // quarter of the first part, 0.2 s, and nothing from the paused frames. One sample of
    // difference is allowed.
    EXPECT_NEAR(AudioSettings::dspTime(), Time::realtimeAsDouble(), 1.0 / Mixer::kSampleRate);
    EXPECT_NEAR(AudioSettings::dspTime(), 1.75, 1e-6);
    EXPECT_LT(Time::timeAsDouble(), 1.0);
    EXPECT_EQ(AudioSettings::dspTime(), audio_->mixer().DspTime());
}

TEST(AudioDeviceChoice, ARequestedDeviceThatDoesNotOpenFallsBackToNull) {
    // SDL_AUDIODRIVER names a driver that does not exist.
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because the pointer from getenv may no longer hold the old value once setenv has run.
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioSystem fallback(AudioOutput::Device);
    // The variable is put back before the checks, so a failure here cannot leave later tests with
    // the made-up driver.
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(fallback.HasDevice());
    EXPECT_EQ(fallback.device().Name(), "null");
}

TEST_F(AudioWorld, APlayedClipEndsAfterItsLength) {
    AudioSource* s = MakeSource(Constant(4800));  // 0.1 s
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(4);
    EXPECT_TRUE(s->isPlaying());
    // Four frames make 0.08 s of the clip's 0.1 s. The fifth reaches the end, where the source
    // stops and its time returns to 0.
    EXPECT_NEAR(s->time(), 0.08f, 1e-6f);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.f);
}

TEST_F(AudioWorld, PlayScheduledStartsOnTheScheduledSample) {
    Frames(3);
    AudioSource* s = MakeSource(Ramp(48000));
    // 0.0731 s is about 3.7 frames, so the start falls inside a block and not on its edge.
    double at = AudioSettings::dspTime() + 0.0731;
    s->PlayScheduled(at);
    EXPECT_TRUE(s->isPlaying());  // pending counts as playing
    Frames(1);
    // A pending start stays at 0 until its moment comes.
    EXPECT_EQ(s->time(), 0.f);
    Frames(4);
    // Five frames are 4800 samples and the start comes about 3509 samples in, so some 1291 have
    // played. A start rounded to a frame edge would miss this by far more than the tolerance.
    std::int64_t sinceStart = audio_->mixer().SamplesMixed() - Mixer::SampleAt(at);
    EXPECT_NEAR(static_cast<double>(s->time()) * Mixer::kSampleRate, static_cast<double>(sinceStart), 0.01);
}

TEST_F(AudioWorld, ShotsScheduledOneAheadOnAlternatingSourcesKeepTheFireRate) {
    // A 0.097 s fire rate with a 0.3 s shot, each shot scheduled 0.1 s ahead on the audio clock
    // while frames arrive unevenly.
    AudioSource* sources[] = {MakeSource(Constant(14400), "fire0"), MakeSource(Constant(14400), "fire1")};
    // One round of these deltas takes 0.123 s, and the 43 frames take 1.05 s.
    const float deltas[] = {0.013f, 0.031f, 0.022f, 0.017f, 0.04f};
    double next = 0.2, lastStart[2] = {-1, -1};
    int shot = 0;
    for (int frame = 0; frame < 43; ++frame) {
        world_.Step(deltas[frame % 5]);
        // The longest delta, 0.04 s, is shorter than the 0.097 s between shots, so at most one
        // shot falls due in a frame. A source gets a new shot after 0.194 s, while its 0.3 s clip
        // is still sounding.
        if (AudioSettings::dspTime() > next - 0.1) {
            sources[shot % 2]->PlayScheduled(next);
            lastStart[shot % 2] = next;
            next += 0.097;
            ++shot;
        }
    }
    ASSERT_GE(shot, 6);
    std::int64_t now = audio_->mixer().SamplesMixed();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sources[i]->isPlaying());
        // The last shots start at 0.976 s on the first source and 1.073 s on the second. At 1.05 s
        // the first has played 0.074 s and the second is still waiting, so its expected position
        // is held at 0.
        auto expected = static_cast<double>(std::max<std::int64_t>(0, now - Mixer::SampleAt(lastStart[i])));
        EXPECT_NEAR(static_cast<double>(sources[i]->time()) * Mixer::kSampleRate, expected, 0.01);
    }
}

TEST_F(AudioWorld, ASoundingVoiceRingsUntilTheSameSourcesNextScheduledStart) {
    AudioSource* s = MakeSource(Constant(48000, 0.2f));
    s->Play();
    Frames(1);
    // 0.05 s is two and a half frames, so the restart has passed once the three frames below are
    // done.
    double restart = AudioSettings::dspTime() + 0.05;
    s->PlayScheduled(restart);
    // Still the old voice until the restart, then only the new one.
    EXPECT_FLOAT_EQ(Listen(1)[0], 0.2f);
    // The sounding voice and the waiting one both count, though just one is heard: two at once
    // would give 0.4.
    EXPECT_EQ(audio_->mixer().VoiceCount(), 2);
    Frames(3);
    EXPECT_EQ(audio_->mixer().VoiceCount(), 1);
    EXPECT_FLOAT_EQ(Listen(1)[0], 0.2f);
    s->Stop();
    EXPECT_EQ(audio_->mixer().VoiceCount(), 0);
}

TEST_F(AudioWorld, OneShotsOverlapTheMainVoiceAndStopStopsAll) {
    AudioClipPtr shot = Constant(48000, 0.2f);
    AudioSource* s = MakeSource(Constant(48000, 0.2f));
    s->loop = true;
    s->Play();
    s->PlayOneShot(shot, 0.5f);
    s->PlayOneShot(shot);
    // A null clip adds no voice, so the count below is the main voice and two shots.
    s->PlayOneShot(nullptr);
    Frames(1);
    EXPECT_EQ(audio_->mixer().VoiceCount(), 3);
    std::vector<float> out = Listen(4);
    // The main voice gives 0.2, the shot at half volume 0.1 and the full one 0.2.
    EXPECT_FLOAT_EQ(out[0], 0.2f + 0.1f + 0.2f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio_->mixer().VoiceCount(), 0);
}

TEST_F(AudioWorld, PauseHoldsTheSourceWhereItIs) {
    AudioSource* s = MakeSource(Constant(48000));
    s->Play();
    Frames(5);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    float held = s->time();
    Frames(10);
    // The ten paused frames must not count. After UnPause, five frames add 0.1 s to the held
    // position.
    EXPECT_EQ(s->time(), held);
    s->UnPause();
    Frames(5);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), held + 0.1f, 1e-5f);
}

// One way for a source to fall silent without stopping. Both cases must give the same result.
struct QuietCase {
    const char* name;
    float volume;
    bool mute;
};

class AudioWorldQuiet : public AudioWorld, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(AudioWorldQuiet, IsSilentWhileStillPlaying) {
    AudioSource* s = MakeSource(Constant(48000));
    s->loop = true;
    s->Play();
    Frames(1);
    s->volume = GetParam().volume;
    s->mute = GetParam().mute;
    // The new volume and mute reach the voice with the next frame's update.
    Frames(1);
    // The assertion ends the test at the first sample that is not silent, instead of reporting
    // hundreds of them.
    for (float x : Listen()) ASSERT_EQ(x, 0.f);
    EXPECT_TRUE(s->isPlaying());
    s->mute = false;
    s->volume = 1;
    Frames(1);
    // The looping voice went on all along, so its level of 0.5 is back without another Play.
    EXPECT_FLOAT_EQ(Listen()[0], 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioWorldQuiet,
                         ::testing::Values(QuietCase{"VolumeZero", 0.f, false},
                                           QuietCase{"Muted", 1.f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioWorld, ThreeDimensionalSourcesFadeWithDistanceFromTheListener) {
    GameObject* ears = world_.ActiveScene().CreateGameObject("camera");
    ears->AddComponent<AudioListener>();
    AudioSource* s = MakeSource(Constant(48000));
    s->spatialBlend = 1;
    s->minDistance = 2;
    s->maxDistance = 12;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->loop = true;
    s->Play();

    struct Spot {
        Vector3 position;
        float expectedLoudSide;
    };
    // Linear rolloff falls from 1 at 2 units to 0 at 12, so a distance of 7 gives (12 - 7) / (12 -
    // 2) = 0.5.
    for (Spot spot : {Spot{{0, 0, 2}, 1.f}, Spot{{0, 0, 7}, 0.5f}, Spot{{0, 0, 12}, 0.f}}) {
        s->transform().SetPosition(spot.position);
        Frames(1);
        EXPECT_FLOAT_EQ(s->CurrentGains().left, spot.expectedLoudSide) << spot.position.z;
        // The clip's own level is 0.5, so the mixed sample is half the gain.
        EXPECT_NEAR(Listen()[0], 0.5f * spot.expectedLoudSide, 1e-6f) << spot.position.z;
    }

    // The listener moves instead: the same distance sounds the same.
    s->transform().SetPosition({0, 0, 0});
    // With the source at the origin and the listener at -7, the distance is again 7.
    ears->transform().SetPosition({0, 0, -7});
    Frames(1);
    EXPECT_FLOAT_EQ(s->CurrentGains().right, 0.5f);
}

TEST_F(AudioWorld, TheMostRecentlyEnabledListenerHears) {
    GameObject* left = world_.ActiveScene().CreateGameObject("left");
    left->transform().SetPosition({-5, 0, 0});
    left->AddComponent<AudioListener>();
    GameObject* right = world_.ActiveScene().CreateGameObject("right");
    right->transform().SetPosition({5, 0, 0});
    right->AddComponent<AudioListener>();
    AudioSource* s = MakeSource(Constant(48000));
    s->spatialBlend = 1;
    s->transform().SetPosition({4, 0, 0});
    // The right listener was added last and is 1 unit from the source. Switching it off hands
    // hearing to the left one, 9 units away. No frame is needed between the two readings.
    auto near = s->CurrentGains();
    right->SetActive(false);
    auto far = s->CurrentGains();
    EXPECT_GT(near.left + near.right, far.left + far.right);
    EXPECT_GT(far.right, far.left);  // heard from the left listener, the source is to its right
}

TEST_F(AudioWorld, PlayOnAwakeStartsOnEveryEnableAndDisablingStops) {
    GameObject* go = world_.ActiveScene().CreateGameObject("ambience");
    // The object is switched off before the component is added, so the clip is in place when the
    // first enable starts playback.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = Constant(48000);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio_->mixer().VoiceCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioWorld, ASourceThatIsSwitchedOffIgnoresPlayCalls) {
    AudioSource* s = MakeSource(Constant(48000));
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot(s->clip);
    s->PlayScheduled(AudioSettings::dspTime() + 0.1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(audio_->mixer().VoiceCount(), 0);
    // Now the component is on but its object is off, and Play must still do nothing. The object
    // goes off first, so the source is at no point active in between.
    s->gameObject().SetActive(false);
    s->SetEnabled(true);
    s->Play();
    EXPECT_EQ(audio_->mixer().VoiceCount(), 0);
}

TEST_F(AudioWorld, PlayClipAtPointRemovesItsObjectWhenTheClipEnds) {
    AudioSource::PlayClipAtPoint(Constant(4800), {1, 2, 3});
    // The object is found by this exact name, so the name is part of what the test holds fixed.
    GameObject* temp = GameObject::Find("One shot audio");
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->transform().GetPosition(), Vector3(1, 2, 3));
    EXPECT_TRUE(temp->GetComponent<AudioSource>()->isPlaying());
    // The clip lasts five frames. The other five leave time for the object to be removed.
    Frames(10);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

TEST_F(AudioWorld, ContentConfiguresASource) {
    // Keys left out of the template keep their defaults, which is why the clip is expected to be
    // null below.
    nlohmann::json tmpl = {{"name", "Speaker"},
                           {"components",
                            {{{"type", "AudioSource"},
                              {"volume", 0.4},
                              {"pitch", 1.5},
                              {"loop", true},
                              {"playOnAwake", false},
                              {"spatialBlend", 1},
                              {"minDistance", 3},
                              {"maxDistance", 30},
                              {"rolloffMode", "Linear"}}}}};
    GameObject* go = PrefabLoader::Instantiate(tmpl, "templates/Speaker.json", world_.ActiveScene(), nullptr,
                                               nullptr, nullptr);
    auto* s = go->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    EXPECT_FLOAT_EQ(s->pitch, 1.5f);
    EXPECT_TRUE(s->loop);
    EXPECT_FALSE(s->playOnAwake);
    EXPECT_FLOAT_EQ(s->minDistance, 3.f);
    EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_EQ(s->clip, nullptr);

    // The same template with one bad value must fail with the file, the field and the value all
    // named.
    tmpl["components"][0]["rolloffMode"] = "Exponential";
    try {
        PrefabLoader::Instantiate(tmpl, "templates/Speaker.json", world_.ActiveScene(), nullptr, nullptr,
                                  nullptr);
        FAIL();
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("templates/Speaker.json"), std::string::npos) << what;
        EXPECT_NE(what.find("rolloffMode"), std::string::npos) << what;
        EXPECT_NE(what.find("Exponential"), std::string::npos) << what;
    }
}
