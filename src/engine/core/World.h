#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;
class Component;

// An engine module that takes part in the frame (physics, audio, rendering, tweens, ...).
class System {
public:
    virtual ~System() = default;
    // At the start of each frame, right after the clocks advance and before any hook runs (input
    // latches here, so every reader of the frame sees the same state).
    virtual void BeginFrame() {}
    // One physics step of `dt` game seconds, after the components' FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    // After the components' Update and before routines resume.
    virtual void Update() {}
    // After the components' LateUpdate.
    virtual void LateUpdate() {}
    virtual void Render() {}
    // Before a scene's objects are destroyed.
    virtual void OnSceneUnloading(Scene&) {}
};

// The running game: the active scene, the persistent scene for objects that survive scene
// changes, the clock, the routines and the engine systems. One World is current at a time.
//
// One frame (Step):
//   1. clocks advance (game delta = real delta x time scale, capped); systems' BeginFrame
//   2. pending Start hooks
//   3. fixed steps while the game-time accumulator holds a fixed step:
//        FixedUpdate hooks, then each system's FixedStep (physics, contacts, triggers)
//   4. pending Start hooks; Update hooks; systems' Update
//   5. routines resume (time waits, next-frame waits, predicates); delayed destroys come due
//   6. LateUpdate hooks; systems' LateUpdate
//   7. systems' Render
//   8. end-of-frame routines
//   9. queued destroys run (OnDisable, OnDestroy); a requested scene change happens
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    Scene& ActiveScene() { return *active_; }
    Scene& PersistentScene() { return *persistent_; }
    // The active scene first, then the persistent one.
    std::vector<Scene*> LoadedScenes() { return {active_.get(), persistent_.get()}; }
    RoutineScheduler& Routines() { return routines_; }

    template <class T>
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back({std::type_index(typeid(T)), std::move(system)});
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& s : systems_)
            if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.system.get());
        return nullptr;
    }

    // Runs one frame of `realDelta` seconds.
    void Step(float realDelta);
    void ResetClock();

    void Destroy(GameObject* obj, float delay = 0);
    void Destroy(Component* c);
    void DontDestroyOnLoad(GameObject* obj);

    // Replaces the active scene now: the old scene's objects are destroyed (systems are told
    // first) and an empty scene named `name` becomes active.
    Scene& ReplaceActiveScene(std::string name);
    // Same, with a scene built for this world beforehand (background loading): it becomes the
    // active scene as it is; waking its objects is up to the caller.
    Scene& ReplaceActiveScene(std::unique_ptr<Scene> scene);
    // Runs `fn` at the end of the current frame (after queued destroys): used for scene changes.
    void AtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

private:
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<System> system;
    };
    struct DelayedDestroy {
        Ref<GameObject> obj;
        double at;
    };
    void RunDelayedDestroys();

    World* previous_ = nullptr;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    RoutineScheduler routines_;
    std::vector<SystemEntry> systems_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<std::function<void()>> endOfFrame_;
    double fixedAccumulator_ = 0;
};

// Shorthands for game code, on the current world.
void Destroy(GameObject* obj, float delay = 0);
void Destroy(Component* c);
void DontDestroyOnLoad(GameObject* obj);

}  // namespace engine
