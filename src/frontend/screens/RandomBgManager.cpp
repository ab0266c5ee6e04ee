/*
 * Plays clips picked at random on one audio source: an opening clip once, then ambience clips on a
 * repeating timer. Configure rejects empty lists, Awake settles which source is used, and Start
 * plays the opening clip before it starts the timer. OnEnable starts the timer only on later
 * enables, which started_ tells apart.
 */
#include "frontend/screens/RandomBgManager.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "frontend/services/MissionState.h"

REGISTER_COMPONENT(RandomBgManager);

void RandomBgManager::Configure(engine::ConfigReader& reader) {
    reader.Require({"sound", "firstSound"});
    engine::AudioClipLibrary::Field(reader, "sound", sound);
    engine::AudioClipLibrary::Field(reader, "firstSound", firstSound);
    for (const auto* list : {&sound, &firstSound})
        if (list->empty()) reader.Fail(list == &sound ? "sound" : "firstSound", "names no clip to play");
    reader.Reference("audio", audio);
}

void RandomBgManager::Awake() {
    if (!audio) audio = gameObject().GetComponent<engine::AudioSource>();
    if (!audio) engine::Log::Warn("RandomBgManager on '{}': no sound player to play on", gameObject().name);
}

void RandomBgManager::OnEnable() {
    // The first time, Start begins it after the opening clip.
    if (started_) StartAmbience();
}

void RandomBgManager::Start() {
    started_ = true;
    PlayRandom(firstSound, "firstSound");
    StartAmbience();
}

void RandomBgManager::StartAmbience() {
    // The mission state is read at each tick, so the timer keeps its rhythm through a pause; a
    // skipped tick is not made up.
    StartRepeating(kRepeatSeconds, kRepeatSeconds, [this] {
        if (MissionState::InPlay()) PlayRandom(sound, "sound");
    });
}

void RandomBgManager::PlayRandom(const std::vector<engine::AudioClipPtr>& clips, const char* listName) {
    engine::AudioSource* player = audio.Get();
    // Awake has already warned about a missing player, so the ticks stay silent about it.
    if (!player) return;
    if (clips.empty()) {
        engine::Log::Warn("RandomBgManager on '{}': {} names no clip", gameObject().name, listName);
        return;
    }
    player->clip = clips[engine::Random::Range(0, static_cast<int>(clips.size()))];
    player->Play();
}
