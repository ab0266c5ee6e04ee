/*
 * Passes two scene requests on to the current world's scene manager, which is looked up afresh for
 * each call.
 */
#include "frontend/screens/LoadingScenesManager.h"

#include "engine/core/Log.h"
#include "engine/scenes/SceneManager.h"

// The key type is private and its constructor explicit, so outside code can neither name it nor
// pass a bare {}; the object is built here, on the first GetInstance.
engine::LazyInstance<LoadingScenesManager> LoadingScenesManager::instance{
    [] { return std::make_unique<LoadingScenesManager>(CreationKey{}); }};

namespace {

engine::SceneManager* Scenes(const char* what) {
    engine::SceneManager* scenes = engine::SceneManager::Current();
    if (!scenes) engine::Log::Warn("{}: this world has no scene manager; staying in the current scene", what);
    return scenes;
}

}  // namespace

LoadingScenesManager& LoadingScenesManager::GetInstance() {
    return instance.Get();
}

void LoadingScenesManager::LoadStartScene() {
    if (engine::SceneManager* scenes = Scenes("LoadStartScene")) scenes->LoadScene(s_StartScene);
}

void LoadingScenesManager::ReloadNowScene() {
    if (engine::SceneManager* scenes = Scenes("ReloadNowScene")) scenes->ReloadActiveScene();
}
