/*
 * Plays background music and one-shot effects through two child audio sources. Awake fills a map
 * of clips by name, gets the two players, records the effect level and then applies the stored
 * switches, and the play calls look clips up in that map by the enum's name. The switches act
 * through volume while interruptions act through mute, so ResumeVolume does not bring back sound
 * the player has switched off.
 */
#include "frontend/services/AudioManager.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/SettingsStore.h"
#include "frontend/services/AudioSwitch.h"

REGISTER_COMPONENT(AudioManager);

namespace {

// The profile's defaults are "on"; without a store (a bare test world) that is what we hear.
bool Switch(const char* key) {
    // HasCurrent is tested first, so Current is not reached when there is no store.
    return !engine::SettingsStore::HasCurrent() || AudioSwitch::IsOn(engine::SettingsStore::Current(), key);
}
bool MusicSwitch() {
    return Switch(AudioSwitch::kMusicKey);
}
bool SoundSwitch() {
    return Switch(AudioSwitch::kSoundKey);
}

}  // namespace

void AudioManager::Awake() {
    instance.Set(this);
    // Clips are loaded once per instance, so a repeated Awake only fetches the players and applies
    // the switches again.
    if (isLoad) {
        clipList = engine::AudioClipLibrary::LoadAll(kClipFolder);
        // If two clips share a name, the later one takes the map entry; clipList still holds both.
        for (const auto& clip : clipList) allAudioClip[clip->name()] = clip;
        isLoad = false;
        // A missing clip is only reported here; start-up goes on and FindClip gives null for that
        // name.
        for (std::string_view name : kMusicTypeNames)
            if (!FindClip(name)) engine::Log::Warn("audio: no music clip '{}' under {}/", name, kClipFolder);
        for (std::string_view name : kSoundTypeNames)
            if (!FindClip(name)) engine::Log::Warn("audio: no effect clip '{}' under {}/", name, kClipFolder);
    }
    _musicAudioSource = FindOrMakePlayer(kMusicSourceName, true);
    _soundAudioSource = FindOrMakePlayer(kSoundSourceName, false);
    // Must be read before SoundVolume runs: with sound off that call sets the volume to 0, and 0
    // would then be kept as the level to restore.
    _soundLevel = _soundAudioSource->volume;
    MusicVolume();
    SoundVolume();
}

void AudioManager::OnDestroy() {
    instance.Clear(this);
}

engine::AudioSource* AudioManager::FindOrMakePlayer(const char* name, bool looping) {
    engine::Transform* child = transform().Find(name);
    // An existing source is returned with its own settings, including loop and volume. A child
    // without a source gets one added, and only a source added here receives the flags below.
    if (child)
        if (auto* source = child->gameObject().GetComponent<engine::AudioSource>()) return source;
    engine::GameObject* obj =
        child ? &child->gameObject() : gameObject().scene().CreateGameObject(name, &transform());
    auto* source = obj->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = looping;
    return source;
}

engine::AudioClipPtr AudioManager::FindClip(std::string_view name) const {
    auto it = allAudioClip.find(name);
    return it == allAudioClip.end() ? nullptr : it->second;
}

void AudioManager::MusicVolume() {
    _isMusicVolumeOn = MusicSwitch();
    if (auto* music = _musicAudioSource.Get()) music->volume = _isMusicVolumeOn ? kMusicOnVolume : 0.f;
}

void AudioManager::SoundVolume() {
    _isSoundVolumeOn = SoundSwitch();
    if (auto* sound = _soundAudioSource.Get()) sound->volume = _isSoundVolumeOn ? _soundLevel : 0.f;
}

void AudioManager::PlayBackGroundMusic(MusicType musicType, bool loop) {
    engine::AudioSource* music = _musicAudioSource.Get();
    if (!music) return;
    engine::AudioClipPtr clip = FindClip(MusicTypeName(musicType));
    // Leaving here changes nothing on the player: mute, volume and loop stay as they were, even if
    // `loop` differs.
    if (clip && music->clip == clip && music->isPlaying()) return;
    music->mute = false;
    music->clip = clip;
    _isMusicVolumeOn = MusicSwitch();
    music->volume = _isMusicVolumeOn ? kMusicOnVolume : 0.f;
    music->Play();
    music->loop = loop;
}

void AudioManager::PauseBackgroundMusic() {
    if (auto* music = _musicAudioSource.Get()) music->Pause();
}

void AudioManager::StopPlayGameingMusic() {
    engine::AudioSource* music = _musicAudioSource.Get();
    if (!music) return;
    music->mute = true;
    music->Stop();
    music->loop = false;
}

void AudioManager::JustMuteGamingMusic(bool isMute) {
    if (auto* music = _musicAudioSource.Get()) music->mute = isMute;
}

void AudioManager::PlayEffect(SoundType soundType, float volume) {
    engine::AudioClipPtr clip = FindClip(SoundTypeName(soundType));
    // While sound is off the last effect is not updated, so the first effect after switching on is
    // still compared with the one heard before.
    if (!_isSoundVolumeOn) return;
    // The comparison has no time limit. For the calls A, A, B, A the second A is dropped, and the
    // last one plays because B replaced it as the last effect.
    if (_currnetAC && clip && _currnetAC->name() == clip->name()) return;
    if (auto* sound = _soundAudioSource.Get()) sound->PlayOneShot(clip, volume);
    _currnetAC = clip;
}

void AudioManager::ReduceVolume() {
    if (auto* music = _musicAudioSource.Get()) music->mute = true;
    if (auto* sound = _soundAudioSource.Get()) sound->mute = true;
}

void AudioManager::RefusedVolume() {
    ReduceVolume();
}

void AudioManager::ResumeVolume() {
    if (auto* music = _musicAudioSource.Get()) music->mute = false;
    if (auto* sound = _soundAudioSource.Get()) sound->mute = false;
}
