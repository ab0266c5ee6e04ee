/*
 * Runs AudioManager in a headless world on the null audio device and judges it by what the mixer
 * holds: the number of voices and the peak of a mixed block. The fixture prepares resource
 * overlays, a settings store of its own and the audio system before a test starts the service,
 * because the service loads clips and reads its sound and music switches from them. Most tests
 * then issue play, mute or switch calls and step frames to let playback advance. Two rules recur:
 * an effect equal to the last one is dropped, and the switches come from the profile, not from the
 * setter's argument.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/storage/SettingsStore.h"
#include "frontend/services/AudioManager.h"
#include "profile/ArchiveData.h"
#include "profile/ProfileTestSupport.h"

using namespace engine;

namespace {

// At this step 50 frames are one second of playback and 150 are three, enough for the effects used
// here to end.
constexpr float kFrame = 0.02f;

// The audio service from its template in a headless world on the null audio device, over a
// profile store of its own, with the clips the build synthesized.
class AudioService : public ::testing::Test {
protected:
    void SetUp() override {
        // Overlays are process-wide, so leftovers are cleared before the defaults are added.
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        store = SettingsStore::Open(dir.path / "profile.db");
        // Has to happen before a service starts, because it takes its switches from the current
        // store.
        SettingsStore::SetCurrent(store.get());
        // The world owns the system; the pointer is kept only to look into its mixer.
        audio = world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
        world.ActiveScene().CreateGameObject("Ears")->AddComponent<AudioListener>();
    }
    void TearDown() override { Resources::ClearOverlays(); }

    // Returns what the service registered as its own instance, so a null result means that it did
    // not come up.
    AudioManager* Start() {
        PrefabLoader::Instantiate("templates/services/AudioManager");
        return AudioManager::instance;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // Read straight after the play calls, before any frame runs, this equals the number of sounds
    // that were really started.
    int Voices() const { return audio->mixer().VoiceCount(); }
    // Loudest sample of the next few milliseconds of output.
    float Peak() {
        // Room for 512 frames of two channels, 1024 samples in all.
        std::vector<float> out(512 * 2);
        audio->mixer().Mix(out.data(), 512);
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::abs(s));
        return peak;
    }

    // Members are destroyed in reverse order: the world goes first, then the store it may still
    // use, then the folder that holds the store's file.
    profile_test::TempDir dir;
    std::unique_ptr<SettingsStore> store;
    World world;
    AudioSystem* audio = nullptr;
};

}  // namespace

TEST_F(AudioService, FindsItsPlayersAndEveryNamedClip) {
    AudioManager* service = Start();
    ASSERT_NE(service, nullptr);
    ASSERT_NE(service->musicAudioSource(), nullptr);
    ASSERT_NE(service->soundAudioSource(), nullptr);
    EXPECT_EQ(service->musicAudioSource()->gameObject().name, "AudioSource_Music");
    EXPECT_EQ(service->soundAudioSource()->gameObject().name, "AudioSource_Sound");
    // Walks the name tables, so a music or sound type added without a clip to match fails here by
    // name.
    for (auto name : kMusicTypeNames) EXPECT_NE(service->FindClip(name), nullptr) << name;
    for (auto name : kSoundTypeNames) EXPECT_NE(service->FindClip(name), nullptr) << name;
    EXPECT_TRUE(service->isMusicVolumeOn());
    EXPECT_TRUE(service->isSoundVolumeOn());
    EXPECT_FLOAT_EQ(service->musicAudioSource()->volume, 0.2f);
    EXPECT_FLOAT_EQ(service->soundAudioSource()->volume, service->configuredSoundLevel());
}

TEST_F(AudioService, MakesItsPlayersWhenItsObjectHasNone) {
    // A plain object without the template's children, so the service has to create both players
    // itself and attach them below its own object.
    GameObject* bare = world.ActiveScene().CreateGameObject("AudioManager");
    auto* service = bare->AddComponent<AudioManager>();
    ASSERT_EQ(AudioManager::instance, service);
    ASSERT_NE(service->musicAudioSource(), nullptr);
    EXPECT_EQ(service->musicAudioSource()->transform().GetParent(), &bare->transform());
    EXPECT_FALSE(service->soundAudioSource()->playOnAwake);
    Destroy(bare);
    Frames(1);
    EXPECT_EQ(AudioManager::instance, nullptr);
}

// An effect never plays twice in a row; another one in between lets it play again.
TEST_F(AudioService, TheSameEffectTwiceInARowPlaysOnce) {
    struct Case {
        const char* name;
        std::vector<SoundType> calls;
        // Number of calls that start a voice. For the head shot pairs, five calls give 3, because
        // the second head shot and the second button repeat the effect before them.
        int played;
    };
    const std::vector<Case> cases = {
        {"button twice", {SoundType::Sound_Button, SoundType::Sound_Button}, 1},
        {"button, coin, button",
         {SoundType::Sound_Button, SoundType::Sound_GetCoin, SoundType::Sound_Button},
         3},
        {"coin three times",
         {SoundType::Sound_GetCoin, SoundType::Sound_GetCoin, SoundType::Sound_GetCoin},
         1},
        {"head shot pairs",
         {SoundType::Sound_HeadShoot, SoundType::Sound_HeadShoot, SoundType::Sound_Button,
          SoundType::Sound_Button, SoundType::Sound_HeadShoot},
         3},
    };
    AudioManager* service = Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Far apart in time and after another effect: nothing carries over between cases.
        service->PlayEffect(SoundType::Sound_HeadShoot, 1);
        service->PlayEffect(SoundType::Sound_Button, 1);
        service->PlayEffect(SoundType::Sound_GetCoin, 1);
        // The last effect before a case must differ from the case's first one, or that first call
        // would be dropped. A case that opens with a coin is preceded by a button, and the others
        // by a coin.
        service->PlayEffect(
            c.calls.front() == SoundType::Sound_GetCoin ? SoundType::Sound_Button : SoundType::Sound_GetCoin,
            1);
        // Lets the voices of the preparation die out, so that the count below belongs to the case
        // alone.
        Frames(150);
        ASSERT_EQ(Voices(), 0);
        for (SoundType t : c.calls) service->PlayEffect(t, 1);
        EXPECT_EQ(Voices(), c.played);
        // Holds for dropped calls too, since a call is dropped only when it names the effect
        // already remembered.
        EXPECT_EQ(service->lastEffect()->name(), SoundTypeName(c.calls.back()));
    }
}

TEST_F(AudioService, EffectsPlayAtTheCallersVolumeOnTheEffectPlayer) {
    AudioManager* service = Start();
    service->PlayEffect(SoundType::Sound_GetCoin, 0.7f);
    Frames(1);
    const float coinAt07 = Peak();
    EXPECT_GT(coinAt07, 0.01f);
    Frames(150);
    // Without another effect in between, the second coin would count as a repeat and stay silent.
    service->PlayEffect(SoundType::Sound_Button, 1);
    Frames(150);
    service->PlayEffect(SoundType::Sound_GetCoin, 0.35f);
    Frames(1);
    // Half the volume must give half the peak: 0.35 against 0.7, within five percent of the louder
    // one.
    EXPECT_NEAR(Peak(), coinAt07 / 2, coinAt07 * 0.05f);
}

TEST_F(AudioService, SoundSwitchedOffThenOnIsAudibleAgainAtTheConfiguredLevel) {
    AudioManager* service = Start();
    const float level = service->configuredSoundLevel();
    ASSERT_GT(level, 0);

    // The profile must change before the service is told, because the setter reads the switch from
    // there and ignores its argument.
    ArchiveData::GetInstance().SetSoundIsOn(false);
    service->SetIsSoundVolumeOn(false);
    EXPECT_FALSE(service->isSoundVolumeOn());
    EXPECT_EQ(service->soundAudioSource()->volume, 0);
    service->PlayEffect(SoundType::Sound_Button, 1);
    EXPECT_EQ(Voices(), 0) << "nothing plays while sound is off";
    EXPECT_EQ(service->lastEffect(), nullptr) << "and nothing is remembered";

    ArchiveData::GetInstance().SetSoundIsOn(true);
    service->SetIsSoundVolumeOn(false);  // any value: the switch is read from the profile
    EXPECT_TRUE(service->isSoundVolumeOn());
    EXPECT_FLOAT_EQ(service->soundAudioSource()->volume, level);
    // This is the same effect that was asked for while sound was off. It plays because the silent
    // request was not remembered.
    service->PlayEffect(SoundType::Sound_Button, 1);
    EXPECT_EQ(Voices(), 1);
    Frames(1);
    EXPECT_GT(Peak(), 0.01f);
}

TEST_F(AudioService, OnlyAStoredOneSwitchesSoundOrMusicOn) {
    struct Case {
        int stored;
        bool on;
    };
    // Besides 1 and 0 the cases try 2 and -1, which a plain nonzero test would wrongly take as on.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        store->SetInt(ArchiveData::kIsMusicOn, c.stored);
        store->SetInt(ArchiveData::kIsSoundOn, c.stored);
        AudioManager* service = Start();
        EXPECT_EQ(service->isMusicVolumeOn(), c.on);
        EXPECT_EQ(service->isSoundVolumeOn(), c.on);
        EXPECT_FLOAT_EQ(service->musicAudioSource()->volume, c.on ? 0.2f : 0.f);
        // The old service has to be gone before the next round, where a new one reads the newly
        // stored values as it starts.
        Destroy(&service->gameObject());
        Frames(1);
    }
}

TEST_F(AudioService, MusicAlreadyPlayingIsNotRestarted) {
    AudioManager* service = Start();
    AudioSource* music = service->musicAudioSource();
    service->PlayBackGroundMusic(MusicType::Music_InGame, true);
    Frames(50);
    ASSERT_TRUE(music->isPlaying());
    // Fifty frames of 0.02 s put the clip at 1 s. After the repeated request and one more frame it
    // stands at 1.02 s; a restart would have put it back near zero.
    EXPECT_NEAR(music->time(), 1.0f, 0.05f);
    EXPECT_TRUE(music->loop);
    service->PlayBackGroundMusic(MusicType::Music_InGame, true);
    Frames(1);
    EXPECT_NEAR(music->time(), 1.02f, 0.05f) << "still playing on";
    EXPECT_EQ(Voices(), 1);

    // A different clip replaces the running one on the same player, so the voice count stays at
    // one, and the second argument sets looping anew.
    service->PlayBackGroundMusic(MusicType::Music_MainInterface, false);
    Frames(1);
    EXPECT_EQ(music->clip->name(), "Music_MainInterface");
    EXPECT_LT(music->time(), 0.05f) << "another loop starts from its beginning";
    EXPECT_FALSE(music->loop);
    EXPECT_EQ(Voices(), 1);
}

TEST_F(AudioService, StoppedOrPausedMusicStartsAgainOnRequest) {
    AudioManager* service = Start();
    AudioSource* music = service->musicAudioSource();
    service->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
    Frames(10);
    // Stopping also mutes the player and clears its loop flag, so the next play call has to undo
    // both or the music would run unheard.
    service->StopPlayGameingMusic();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->mute);
    EXPECT_FALSE(music->loop);
    service->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(music->mute) << "playing unmutes";
    EXPECT_TRUE(music->loop);

    // A paused player does not count as playing, so asking for the same clip again gets it going.
    service->PauseBackgroundMusic();
    EXPECT_FALSE(music->isPlaying());
    service->PlayBackGroundMusic(MusicType::Music_MainInterface, true);
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioService, MusicPlaysSilentlyWhileTheMusicSwitchIsOff) {
    AudioManager* service = Start();
    ArchiveData::GetInstance().SetMusicIsOn(false);
    // The service picks up the profile switch during this call, without its own setter having been
    // called. The music runs at volume 0, so turning the switch on later is heard without another
    // play request.
    service->PlayBackGroundMusic(MusicType::Music_InGame, true);
    EXPECT_FALSE(service->isMusicVolumeOn());
    EXPECT_TRUE(service->musicAudioSource()->isPlaying());
    EXPECT_EQ(service->musicAudioSource()->volume, 0);
    ArchiveData::GetInstance().SetMusicIsOn(true);
    service->SetIsMusicVolumeOn(true);
    EXPECT_FLOAT_EQ(service->musicAudioSource()->volume, 0.2f);
}

// Muting and playing are independent: the clip keeps running under the mute, so unmuting needs no
// new play call.
TEST_F(AudioService, MutingLeavesTheMusicRunning) {
    AudioManager* service = Start();
    AudioSource* music = service->musicAudioSource();
    AudioSource* sound = service->soundAudioSource();
    service->PlayBackGroundMusic(MusicType::Music_InGame, true);
    service->JustMuteGamingMusic(true);
    Frames(5);
    EXPECT_TRUE(music->mute);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(Peak(), 0) << "the result screens hear no music";
    service->JustMuteGamingMusic(false);
    EXPECT_FALSE(music->mute);

    // Whatever their names suggest, both methods mute both players completely, and ResumeVolume
    // undoes either.
    for (void (AudioManager::*quiet)() : {&AudioManager::ReduceVolume, &AudioManager::RefusedVolume}) {
        (service->*quiet)();
        EXPECT_TRUE(music->mute);
        EXPECT_TRUE(sound->mute);
        service->ResumeVolume();
        EXPECT_FALSE(music->mute);
        EXPECT_FALSE(sound->mute);
    }
    EXPECT_TRUE(music->isPlaying());
}

TEST_F(AudioService, WithoutItsClipsNothingPlays) {
    Resources::ClearOverlays();
    // Clips loaded by earlier tests would still be found in the cache, so dropping the overlays
    // alone is not enough.
    AudioClipLibrary::ClearCache();
    AudioManager* service = Start();
    EXPECT_EQ(service->FindClip("Sound_Button"), nullptr);
    service->PlayEffect(SoundType::Sound_Button, 1);
    service->PlayBackGroundMusic(MusicType::Music_InGame, true);
    EXPECT_EQ(Voices(), 0);
}
