/*
 * Loads a scene without its match and makes sure that it can be seen and heard. The scene's own
 * main camera is preferred; otherwise one is made at the map's first spawn point or above the
 * origin. An audio listener and, on request, free flight are then added to whichever camera was
 * chosen, but only where they are missing.
 */
#include "tools/SceneViewer.h"

#include <stdexcept>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/scenes/FlyCamera.h"
#include "engine/scenes/SceneManager.h"
#include "match/MapInfo.h"
#include "match/MatchScene.h"

namespace {

constexpr float kEyeHeight = 1.6f;

}  // namespace

engine::Camera* OpenSceneViewer(const std::string& name, bool fly) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    // A missing scene manager is a mistake in the calling code, not in the options, hence
    // logic_error.
    if (!scenes) throw std::logic_error("the scene viewer needs a scene manager in the world");
    // The place, not a match: nothing plays in it and no HUD covers it.
    scenes->leftOutRoots = MatchScene::MatchRoots();
    // The roots to leave out must be set before this call, and the camera lookup below relies on
    // the scene being loaded when it returns.
    engine::Scene& scene = scenes->LoadSceneNow(name);
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::GameObject* obj = scene.CreateGameObject("Viewer Camera");
        obj->tag = "MainCamera";
        // A map without spawn points is treated like a scene without MapInfo: both fall back to
        // the origin.
        if (MapInfo* map = MapInfo::Current(); map && map->FirstSpawnPoint()) {
            engine::Transform* spawn = map->FirstSpawnPoint();
            obj->transform().SetPositionAndRotation(spawn->GetPosition() + engine::Vector3(0, kEyeHeight, 0),
                                                    spawn->GetRotation());
        } else {
            obj->transform().SetPosition({0, kEyeHeight, 0});
        }
        camera = obj->AddComponent<engine::Camera>();
    }
    // The search is not limited to the camera, so a listener elsewhere in the scene is kept and no
    // second one joins it.
    if (!engine::GameObject::FindObjectOfType<engine::AudioListener>())
        camera->gameObject().AddComponent<engine::AudioListener>();
    if (fly && !camera->gameObject().GetComponent<engine::FlyCamera>())
        camera->gameObject().AddComponent<engine::FlyCamera>();
    engine::Log::Info("viewing scene '{}' from '{}'", name, camera->gameObject().name);
    return camera;
}
