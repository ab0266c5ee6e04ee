/*
 * Registers an enabled listener with the current audio system and remembers that system, so
 * disabling removes it from the same one even if another has become current; the volume calls look
 * the current one up each time.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

REGISTER_COMPONENT(AudioListener);

void AudioListener::OnEnable() {
    system_ = AudioSystem::Current();
    if (system_) system_->AddListener(this);
}

void AudioListener::OnDisable() {
    if (system_) system_->RemoveListener(this);
    system_ = nullptr;
}

float AudioListener::volume() {
    AudioSystem* audio = AudioSystem::Current();
    return audio ? audio->mixer().MasterVolume() : 1.f;
}

void AudioListener::SetVolume(float value) {
    if (AudioSystem* audio = AudioSystem::Current()) audio->mixer().SetMasterVolume(value);
}

}  // namespace engine
