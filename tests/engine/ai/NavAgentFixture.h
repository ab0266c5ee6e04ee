#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "NavTestLevel.h"
#include "engine/ai/NavMesh.h"
#include "engine/ai/NavMeshAgent.h"
#include "engine/ai/NavMeshCache.h"
#include "engine/ai/NavigationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace navtest {

// The test level's mesh, built once for every test world.
inline engine::NavMeshCache& LevelCache() {
    static engine::NavMeshCache cache;
    return cache;
}

// A world with a NavigationSystem on the test level, stepped at 60 Hz.
class NavWorld {
public:
    static constexpr float kDt = 1 / 60.f;

    explicit NavWorld(bool loadMesh = true) {
        nav = world.AddSystem(std::make_unique<engine::NavigationSystem>());
        nav->SetCache(LevelCache());
        if (loadMesh) LoadMesh();
    }
    void LoadMesh() { nav->LoadNavMesh("test level", TestLevel()); }
    engine::NavMesh& mesh() { return *nav->navMesh(); }

    engine::NavMeshAgent* Spawn(const std::string& name, const engine::Vector3& position) {
        engine::GameObject* go = world.ActiveScene().CreateGameObject(name);
        go->transform().SetPosition(position);
        return go->AddComponent<engine::NavMeshAgent>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }
    // Steps until `done` holds (checked after each frame) or `seconds` of frames ran; calls
    // `each` after every frame. True when `done` held.
    bool RunUntil(const std::function<bool()>& done, float seconds, const std::function<void()>& each = {}) {
        int frames = static_cast<int>(seconds / kDt);
        for (int i = 0; i < frames; ++i) {
            world.Step(kDt);
            if (each) each();
            if (done()) return true;
        }
        return false;
    }

    static bool Arrived(engine::NavMeshAgent& a) {
        return a.hasPath() && a.remainingDistance() <= a.stoppingDistance + 0.1f &&
               glm::length(a.velocity()) < 0.05f;
    }
    static engine::Vector3 Position(const engine::NavMeshAgent& a) {
        return a.gameObject().transform().GetPosition();
    }

    engine::World world;
    engine::NavigationSystem* nav = nullptr;
};

class NavAgentTest : public ::testing::Test {
protected:
    NavWorld w;
};

}  // namespace navtest
