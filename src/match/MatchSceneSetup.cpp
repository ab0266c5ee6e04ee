#include "match/MatchSceneSetup.h"

#include "combat/FPSPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Scene.h"
#include "engine/scenes/MapNavigation.h"
#include "match/GameController.h"
#include "match/GameControllerNormalMode.h"
#include "match/GameManager.h"
#include "match/MapInfo.h"

namespace {

template <class T>
T* FindInScene(engine::Scene& scene) {
    for (engine::GameObject* root : scene.Roots())
        if (T* found = root->GetComponentInChildren<T>(true)) return found;
    return nullptr;
}

engine::AudioSource* SourceAt(engine::Scene& scene, const char* path) {
    engine::GameObject* g = scene.Find(path);
    return g ? g->GetComponent<engine::AudioSource>() : nullptr;
}

template <class Controller>
void WireSounds(Controller& c, engine::Scene& scene) {
    c.bgMusicSource = SourceAt(scene, MatchSceneSetup::kMusicSource);
    if (engine::AudioSource* start = SourceAt(scene, MatchSceneSetup::kStartSound)) {
        c.audioSource = start;
        c.ac_Start = start->clip;
    }
}

}  // namespace

MatchSceneSetup::Prepared MatchSceneSetup::Prepare(engine::Scene& scene) {
    Prepared out;
    out.map = FindInScene<MapInfo>(scene);
    if (!out.map)
        throw engine::ContentError("scene '" + scene.name() + "': no MapInfo, so no match can run on it");

    engine::MapNavigation::Load(scene.name(), scene);

    out.player = FindInScene<FPSPlayer>(scene);
    if (!out.player) {
        engine::Transform* spawn = out.map->FirstSpawnPoint();
        engine::GameObject* body =
            engine::Instantiate(kPlayerTemplate, spawn ? spawn->GetPosition() : engine::Vector3(0),
                                spawn ? spawn->GetRotation() : engine::Quaternion(1, 0, 0, 0));
        out.player = body->GetComponent<FPSPlayer>();
        if (!out.player)
            throw engine::ContentError(std::string(kPlayerTemplate) +
                                       ": the player's template has no FPSPlayer");
    }

    const bool mission = out.map->IsMission();
    engine::Component* existing =
        mission ? static_cast<engine::Component*>(FindInScene<GameControllerNormalMode>(scene))
                : FindInScene<GameController>(scene);
    if (existing) {
        out.controller = &existing->gameObject();
        return out;
    }
    engine::GameObject* g = scene.CreateGameObject(kControllerName);
    g->SetActive(false);
    if (mission) {
        auto* c = g->AddComponent<GameControllerNormalMode>();
        c->m_Player = out.player;
        WireSounds(*c, scene);
    } else {
        auto* c = g->AddComponent<GameController>();
        c->m_Player = out.player;
        WireSounds(*c, scene);
    }
    g->AddComponent<GameManager>();
    g->SetActive(true);
    out.controller = g;
    return out;
}
