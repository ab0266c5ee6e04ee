#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
}

// The ambience of a mission scene. When it first becomes active it plays one clip of
// `firstSound`, picked at random, on `audio`; from then on, every 30 game seconds (the first time
// 30 s after the start) it plays one random clip of `sound` if the mission is in play
// (MissionState): a paused, won or lost mission, or a scene without one, stays quiet. A new clip
// replaces the one still playing. Disabling stops the repeats; enabling again resumes them, the
// next one 30 s later. `audio` is the sound player on its own object unless content names another.
class RandomBgManager : public engine::Component {
public:
    static constexpr float kRepeatSeconds = 30;

    std::vector<engine::AudioClipPtr> sound;
    std::vector<engine::AudioClipPtr> firstSound;
    engine::Ref<engine::AudioSource> audio;

    // Content fields: sound and firstSound (clip paths, each list required and not empty), audio
    // (object path of the sound player).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void PlayRandom(const std::vector<engine::AudioClipPtr>& clips, const char* listName);
    void StartAmbience();

    bool started_ = false;
};
