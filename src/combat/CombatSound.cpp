/*
 * Gates combat audio on the audio service's sound switch, which is read afresh on each call.
 * One-shots are checked only as they start, while a source keeps its mute state until Apply is
 * called on it again.
 */
#include "combat/CombatSound.h"

#include "engine/audio/AudioSource.h"
#include "frontend/services/AudioManager.h"

bool CombatSound::SoundOn() {
    return !AudioManager::instance || AudioManager::instance->isSoundVolumeOn();
}

void CombatSound::Apply(engine::AudioSource* source) {
    if (source) source->mute = !SoundOn();
}

void CombatSound::Play2D(const engine::AudioClipPtr& clip, float volume) {
    if (clip && SoundOn()) engine::AudioSource::PlayClip2D(clip, volume);
}

void CombatSound::PlayAt(const engine::AudioClipPtr& clip, const engine::Vector3& position, float volume) {
    if (clip && SoundOn()) engine::AudioSource::PlayClipAtPoint(clip, position, volume);
}
