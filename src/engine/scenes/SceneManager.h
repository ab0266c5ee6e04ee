#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

// One background scene load. `progress` rises from 0 to 0.9 while the file is read and its
// objects are built, a few each frame; a load whose activation is held stays at 0.9 until
// `allowSceneActivation` is set. The new scene replaces the active one at the end of the frame
// in which the load was ready and allowed; from then on progress is 1 and isDone is true.
class SceneLoadOperation {
public:
    bool allowSceneActivation = true;

    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    struct Work;
    explicit SceneLoadOperation(std::string name);

    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    std::shared_ptr<Work> work_;
};

// Loads the scenes of the asset folder's "scenes" folder by name. A scene file:
//   { "name": "<name, as the file is called>",
//     "settings": { RenderSettings fields: ambientLight, skyColor, fog, fogColor, ... },
//     "objects": [ PrefabLoader object entries (roots of the scene) ] }
// The settings become a root "Render Settings" carrying a RenderSettings component. Broken files
// stop with a ContentError naming the file and the fault; a load that fails leaves the active
// scene as it was. Objects marked DontDestroyOnLoad live in the persistent scene and are carried
// across every change; everything else is unloaded (systems are told first).
//
// Add one to a World (InstallEngineSystems does) before loading.
class SceneManager final : public System {
public:
    SceneManager();
    ~SceneManager() override;

    // The scene manager of the current World; null when it has none.
    static SceneManager* Current();

    // Asset path of a scene's file: "scenes/<name>.json".
    static std::string ScenePath(const std::string& name);
    static bool Exists(const std::string& name);
    // Names of every scene file, sorted.
    static std::vector<std::string> SceneNames();

    // Replaces the active scene with `name` at the end of the current frame (of the next frame
    // when called between frames). Throws ContentError at once when there is no such scene.
    void LoadScene(const std::string& name);
    // Replaces the active scene now and returns it. Meant for between frames (start-up, tools,
    // tests): a component that calls it from a hook destroys its own scene under itself.
    Scene& LoadSceneNow(const std::string& name);
    // Starts a background load. Loads run one after the other in the order asked.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Loads the active scene again at the end of the current frame.
    void ReloadActiveScene();
    Scene& GetActiveScene();
    // Scenes made active so far (a reload counts): a watcher that reads it now and then knows
    // when a new scene came, even one of the same name.
    std::uint64_t activations() const { return activations_; }

    // Wall-clock milliseconds a background load may spend building objects in one frame; at
    // least one root object is built per frame whatever the budget.
    float buildBudgetMs = 4;
    // When set, replaces the budget: how many root objects this frame's background build makes
    // (at least one). The wall clock differs between runs, machines and builds, so a replay
    // makes what the recorded run made in each frame.
    std::function<std::size_t()> buildQuota;
    // Told how many root objects each frame's background build made (a recording keeps them).
    std::function<void(std::size_t)> buildObserver;
    // Root objects, by name, that the scenes loaded from now on are built without (a reload
    // too): a run that has no use for a part of a scene leaves it out instead of building it
    // asleep. A template instance is named by its entry or else by its template's root. Content
    // that refers into a root it may lose is refused as a path that leads nowhere, so a part
    // meant to be left out is found by what uses it, not referred to.
    std::vector<std::string> leftOutRoots;

    void Update() override;

private:
    // Reads the file and makes the scene to build into, with its settings object (nothing woken).
    static void ReadScene(const std::string& name, World& world, const std::vector<std::string>& leaveOut,
                          SceneLoadOperation::Work& work);
    void Advance(SceneLoadOperation& op);
    void Activate(const std::shared_ptr<SceneLoadOperation>& op);

    World& world_;
    std::deque<std::shared_ptr<SceneLoadOperation>> queue_;
    bool activationQueued_ = false;
    std::uint64_t activations_ = 0;
};

}  // namespace engine
