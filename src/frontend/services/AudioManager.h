#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"
#include "frontend/services/MusicType.h"
#include "frontend/services/SoundType.h"

namespace engine {
class AudioSource;
}

// The music and interface-effect service: one instance for the whole run, made at start-up.
//
// Its object has two children with audio sources, "AudioSource_Music" and "AudioSource_Sound"
// (made when the template lacks them). On Awake it loads every clip under "Music/" once, then
// reads the music and sound switches the profile stored (AudioSwitch): music plays at 0.2 when on
// and 0 when off; effects play at the effect player's configured level (the volume it had at
// Awake) when on and 0 when off. Callers that may run before the service exists check `instance`
// for null.
class AudioManager : public engine::Component {
public:
    static constexpr const char* kMusicSourceName = "AudioSource_Music";
    static constexpr const char* kSoundSourceName = "AudioSource_Sound";
    static constexpr const char* kClipFolder = "Music";
    static constexpr float kMusicOnVolume = 0.2f;

    // Set in Awake, cleared when the service is destroyed.
    static inline engine::InstanceSlot<AudioManager> instance;

    void Awake() override;
    void OnDestroy() override;

    // Plays the loop of `musicType` on the music player, unless that clip is already playing there
    // (the music is never restarted). Unmutes the player and re-reads the music switch.
    void PlayBackGroundMusic(MusicType musicType, bool loop);
    void PauseBackgroundMusic();
    // Mutes and stops the music and clears its looping.
    void StopPlayGameingMusic();
    void JustMuteGamingMusic(bool isMute);
    // Plays the effect once at `volume` (0..1) times the effect player's volume. Nothing while
    // sound is off, and nothing when it is the same effect as the last one played: an effect never
    // plays twice in a row; another effect in between allows it again.
    void PlayEffect(SoundType soundType, float volume);

    bool isSoundVolumeOn() const { return _isSoundVolumeOn; }
    bool isMusicVolumeOn() const { return _isMusicVolumeOn; }
    // Assigning the properties: whatever the value, the switch is read again from the profile
    // (the settings screen stores the switch first, then assigns).
    void SetIsSoundVolumeOn(bool) { SoundVolume(); }
    void SetIsMusicVolumeOn(bool) { MusicVolume(); }

    // Mute both players (ads and other interruptions); ResumeVolume unmutes both.
    void ReduceVolume();
    void RefusedVolume();
    void ResumeVolume();

    // Re-read one switch from the profile and set its player's volume.
    void MusicVolume();
    void SoundVolume();

    // Loaded clip by name; null when the resources hold no such clip.
    engine::AudioClipPtr FindClip(std::string_view name) const;
    engine::AudioSource* musicAudioSource() const { return _musicAudioSource.Get(); }
    engine::AudioSource* soundAudioSource() const { return _soundAudioSource.Get(); }
    const engine::AudioClipPtr& lastEffect() const { return _currnetAC; }
    float configuredSoundLevel() const { return _soundLevel; }

private:
    engine::AudioSource* FindOrMakePlayer(const char* name, bool looping);

    engine::Ref<engine::AudioSource> _musicAudioSource;
    engine::Ref<engine::AudioSource> _soundAudioSource;
    std::map<std::string, engine::AudioClipPtr, std::less<>> allAudioClip;
    std::vector<engine::AudioClipPtr> clipList;
    bool isLoad = true;
    engine::AudioClipPtr _currnetAC;
    bool _isSoundVolumeOn = true;
    bool _isMusicVolumeOn = true;
    // Kept from the original tuning; no operation reads it.
    [[maybe_unused]] float _targetMusicVolume = 0.1f;
    float _soundLevel = 1;
};
