/*
 * Builds a small world for AI tests and records what its agents ask for. The constructor sets
 * clock, seed, systems and hooks, then lays the floor and wall. Tests add boxes, targets and
 * agents, step the world, and read the recorded vectors afterwards. Boxes feed both the colliders
 * and the navigation geometry, and the mesh is loaded lazily when a soldier or zombie is added, so
 * extra boxes belong before the first agent.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ai/AISystem.h"
#include "engine/ai/NavMeshAgent.h"
#include "engine/ai/NavMeshCache.h"
#include "engine/ai/NavMeshGeometry.h"
#include "engine/ai/NavigationSystem.h"
#include "engine/ai/SoldierAI.h"
#include "engine/ai/SoldierGun.h"
#include "engine/ai/TargetRecord.h"
#include "engine/ai/ZombieAI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace aitest {

// A flat 40 x 40 m floor (top at y = 0) with one wall 6 m wide and 3 m tall across x -3..3 at
// z = 10, solid for physics and for the navigation mesh alike.
inline constexpr float kWallZ = 10.f;
inline constexpr float kWallHalfWidth = 3.f;
// The wall fills z 9.75..10.25, so its near face is a quarter metre in front of kWallZ.
inline constexpr float kWallHalfThickness = 0.25f;

// One cache for the whole test process, made on the first call, so worlds built one after another
// share it.
inline engine::NavMeshCache& LevelCache() {
    static engine::NavMeshCache cache;
    return cache;
}

// A headless world with physics, navigation and AI on the test level, stepped at 60 Hz with a
// fixed seed. Shots, grenades, blows and blasts the agents ask for are recorded.
class AIWorld {
public:
    static constexpr float kDt = 1 / 60.f;

    // Clock, time scale and random state are global, so each world sets them anew before anything
    // runs. The hooks capture this, so the object must stay where it was built, and constructing
    // another AIWorld sets the hooks again.
    explicit AIWorld(uint32_t seed = 7) {
        engine::Time::SetFixedDeltaTime(kDt);
        engine::Time::SetTimeScale(1);
        engine::Random::InitState(seed);
        physics = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
        nav = world.AddSystem(std::make_unique<engine::NavigationSystem>());
        nav->SetCache(LevelCache());
        ai = &engine::AISystem::Get();
        // Shot and time are pushed together, so shots[i] was asked for at shotTimes[i].
        ai->hooks.fire = [this](const engine::ShotRequest& s) {
            shots.push_back(s);
            shotTimes.push_back(engine::Time::timeAsDouble());
        };
        ai->hooks.grenade = [this](const engine::GrenadeRequest& g) { grenades.push_back(g); };
        ai->hooks.melee = [this](const engine::MeleeStrike& m) { blows.push_back(m); };
        ai->hooks.blast = [this](const engine::BlastRequest& b) { blasts.push_back(b); };
        ai->onStateChange = [this](const engine::AIStateChange& c) { log.push_back(c); };
        // A centre at y = -0.5 with half height 0.5 puts the walking surface at y = 0.
        Box({0, -0.5f, 0}, {20, 0.5f, 20});
        Box({0, 1.5f, kWallZ}, {kWallHalfWidth, 1.5f, kWallHalfThickness});
    }

    // Takes half extents, while the collider wants full sizes, hence the doubling. Marking the
    // geometry dirty makes the next agent reload the mesh; until then a new box exists for physics
    // alone.
    void Box(const engine::Vector3& center, const engine::Vector3& half) {
        geometry.AddBox(center, half);
        engine::GameObject* g = world.ActiveScene().CreateGameObject("box");
        g->transform().SetPosition(center);
        g->AddComponent<engine::BoxCollider>()->SetSize(half * 2.f);
        dirty = true;
    }
    void LoadMesh() {
        if (!dirty) return;
        nav->LoadNavMesh("ai test level", geometry);
        dirty = false;
    }

    // Adds no collider, so rays pass through the target. Team and id are filled in before Register
    // makes the record known.
    engine::TargetRecord* Target(const std::string& name, const engine::Vector3& at, int team, int id = -1) {
        engine::GameObject* g = world.ActiveScene().CreateGameObject(name);
        g->transform().SetPosition(at);
        auto* t = g->AddComponent<engine::TargetRecord>();
        t->teamId = team;
        t->combatantId = id;
        t->Register();
        return t;
    }

    // A soldier facing `yaw` degrees (0: +Z) that stands still until told otherwise.
    engine::SoldierAI* Soldier(const std::string& name, const engine::Vector3& at, int team, float yaw = 0,
                               int id = 1, bool moves = false) {
        // The mesh comes first so that the agent added below starts with ground to stand on.
        LoadMesh();
        engine::GameObject* g = world.ActiveScene().CreateGameObject(name);
        g->transform().SetPosition(at);
        g->transform().SetRotation(engine::math::Euler(0, yaw, 0));
        g->AddComponent<engine::NavMeshAgent>();
        auto* t = g->AddComponent<engine::TargetRecord>();
        t->teamId = team;
        t->combatantId = id;
        auto* gun = g->AddComponent<engine::SoldierGun>();
        // Shots carry this id, which is how ShotsBy tells soldiers apart.
        gun->shooterId = id;
        auto* s = g->AddComponent<engine::SoldierAI>();
        if (!moves) {
            s->patrolSpeed = 0;
            s->combatSpeed = 0;
            s->runSpeed = 0;
            s->huntChance = 0;
            s->dodgeChance = 0;
            s->grenades = 0;
        }
        return s;
    }

    engine::ZombieAI* Zombie(const std::string& name, const engine::Vector3& at, float yaw = 0) {
        LoadMesh();
        engine::GameObject* g = world.ActiveScene().CreateGameObject(name);
        g->transform().SetPosition(at);
        g->transform().SetRotation(engine::math::Euler(0, yaw, 0));
        g->AddComponent<engine::NavMeshAgent>();
        return g->AddComponent<engine::ZombieAI>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(kDt);
    }
    // Rounds to the nearest frame, as plain truncation could lose one: 0.6 s may divide to 35.99
    // and must give 36.
    void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f)); }
    // Steps until `done` holds (checked after each frame) or `seconds` ran; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        int frames = static_cast<int>(seconds / kDt);
        // The condition is first checked after one step, so something already true still costs a
        // frame.
        for (int i = 0; i < frames; ++i) {
            world.Step(kDt);
            if (done()) return true;
        }
        return false;
    }
    int ShotsBy(int shooterId) const {
        int n = 0;
        for (auto& s : shots) n += s.shooterId == shooterId;
        return n;
    }

    engine::World world;
    // Plain pointers to systems that the world owns.
    engine::PhysicsWorld* physics = nullptr;
    engine::NavigationSystem* nav = nullptr;
    engine::AISystem* ai = nullptr;
    engine::NavMeshGeometry geometry;
    bool dirty = true;

    std::vector<engine::ShotRequest> shots;
    std::vector<double> shotTimes;
    std::vector<engine::GrenadeRequest> grenades;
    std::vector<engine::MeleeStrike> blows;
    std::vector<engine::BlastRequest> blasts;
    std::vector<engine::AIStateChange> log;
};

inline engine::Vector3 Pos(const engine::Component* c) {
    return c->transform().GetPosition();
}

}  // namespace aitest
