#pragma once

namespace engine {
class SettingsStore;
}

// The music and sound switches as the settings store keeps them. The profile stores them
// (ArchiveData::SetMusicIsOn / SetSoundIsOn) and the audio service, which sits below the profile,
// reads them back here, so both agree on the keys and on what counts as on.
class AudioSwitch {
public:
    static constexpr const char* kMusicKey = "IsMusicOn";
    static constexpr const char* kSoundKey = "IsSoundOn";

    // On only when the stored int is exactly 1; on when nothing is stored.
    static bool IsOn(const engine::SettingsStore& store, const char* key);
};
