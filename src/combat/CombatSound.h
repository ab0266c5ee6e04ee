#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace engine {
class AudioSource;
}

// The sound switch as the combat components obey it: their own sources are muted while the
// audio service reports the sound off (re-read on "ON_VOLUME_CHANGED"), and one-shots played at a
// point are skipped then. Without the audio service (tests, tools) sound is on.
class CombatSound {
public:
    static bool SoundOn();
    // Mutes or unmutes `source` by the switch; null does nothing.
    static void Apply(engine::AudioSource* source);
    // `clip` from a temporary 3D source at `position`; nothing for a null clip or sound off.
    static void PlayAt(const engine::AudioClipPtr& clip, const engine::Vector3& position, float volume = 1);
    // `clip` as a 2D one-shot, for what the player hears as the game's voice (kill and head-shot
    // announcements): never fainter for a far kill. Nothing for a null clip or sound off.
    static void Play2D(const engine::AudioClipPtr& clip, float volume = 1);
};
