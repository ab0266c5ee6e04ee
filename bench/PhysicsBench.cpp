/*
 * Times ray and sphere casts through the engine's Physics facade against the same casts made
 * directly on the Bullet world, plus an overlap query and a bare physics step. Each benchmark
 * first builds an arena from a fixed seed, with the map either as one merged mesh or as separate
 * boxes, and the query loops then cycle through rays prepared in advance. The cast benchmarks
 * report a hit rate, so a facade and raw pair that stops agreeing on results shows up beside the
 * timings.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StaticMeshBuilder.h"
#include "engine/physics/internal/PhysicsNative.h"

using namespace engine;

namespace {

// The floor is added on top of these, so the arena holds 301 pieces.
constexpr int kBoxes = 300;
constexpr int kCharacters = 12;
// Rays are drawn once and reused in turn, which keeps random number generation out of the timed
// loops; cast 1024 starts again at ray 0.
constexpr int kRays = 1024;
constexpr float kRange = 80.f;

// Size is the full extent, not half of it, and yaw is in degrees.
struct Piece {
    Vector3 center, size;
    float yaw;
};

struct Ray {
    Vector3 origin, dir;
};

// A 100 x 100 m arena: a floor, 300 walls and cover pieces, 12 characters (layer 13).
class Arena {
public:
    // Pieces, characters and rays all draw from one generator in the same sequence whichever form
    // the map takes, so the mesh and box arenas have the same layout and the same rays. Adding or
    // moving a draw changes everything that follows it.
    explicit Arena(bool oneMesh) {
        Time::SetFixedDeltaTime(1.f / 60.f);
        physics = world.AddSystem(std::make_unique<PhysicsWorld>());
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> pos(-48, 48), unit(0, 1);
        std::vector<Piece> pieces;
        // One metre thick and centred at -0.5, so the floor's top lies at y = 0.
        pieces.push_back({{0, -0.5f, 0}, {100, 1, 100}, 0});
        for (int i = 0; i < kBoxes; ++i) {
            // Every third piece, starting with the first, is low cover: 100 of the 300, leaving
            // 200 thin walls.
            bool wall = i % 3 != 0;
            Vector3 size = wall ? Vector3(2 + 8 * unit(rng), 2.5f + unit(rng), 0.3f)
                                : Vector3(0.8f + unit(rng), 0.6f + 0.8f * unit(rng), 0.8f + unit(rng));
            // Centred at half its height, so the piece stands on the floor: a 3 m wall has its
            // centre at 1.5.
            pieces.push_back({{pos(rng), size.y / 2, pos(rng)}, size, 360 * unit(rng)});
        }
        if (oneMesh) {
            // Position and yaw are baked into the vertices, so the single map object keeps its
            // default transform.
            StaticMeshBuilder builder;
            for (auto& p : pieces) builder.AddBox(p.center, p.size, math::Euler(0, p.yaw, 0));
            GameObject* map = world.ActiveScene().CreateGameObject("map");
            map->AddComponent<MeshCollider>()->SetMesh(builder.vertices(), builder.indices());
        } else {
            for (auto& p : pieces) {
                GameObject* g = world.ActiveScene().CreateGameObject("piece");
                g->transform().SetPosition(p.center);
                g->transform().SetEulerAngles({0, p.yaw, 0});
                g->AddComponent<BoxCollider>()->SetSize(p.size);
            }
        }
        for (int i = 0; i < kCharacters; ++i) {
            GameObject* g = world.ActiveScene().CreateGameObject("bot");
            g->SetLayer(13);
            g->transform().SetPosition({pos(rng), 0.1f, pos(rng)});
            g->AddComponent<CharacterController>()->SetCenter({0, 1, 0});
        }
        world.Step(1.f / 60.f);
        for (int i = 0; i < kRays; ++i) {
            float yaw = 6.2831853f * unit(rng);
            float pitch = -0.2f + 0.3f * unit(rng);
            // Unit length by construction, so scaling it by kRange in the raw casts gives the same
            // 80 m reach as the facade. Pitch runs from -0.2 to 0.1 radians, mostly slightly
            // downward.
            Vector3 dir(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
            rays.push_back({{pos(rng), 0.5f + 1.5f * unit(rng), pos(rng)}, dir});
        }
    }

    btDiscreteDynamicsWorld& bullet() { return physics->impl().world; }

    World world;
    // Owned by the world, which took the system over; valid only while the arena lives.
    PhysicsWorld* physics = nullptr;
    std::vector<Ray> rays;
};

void OurRaycast(benchmark::State& state, Arena& arena) {
    size_t i = 0;
    int hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const Ray& r = arena.rays[i++ % kRays];
        hits += Physics::Raycast(r.origin, r.dir, hit, kRange, Physics::kDefaultRaycastLayers);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// The counterpart of OurRaycast, with the same rays, range and layer mask. Bullet takes two end
// points instead of a direction and a distance, so the far end is worked out inside the timed loop
// as part of the raw cost.
void RawRaycast(benchmark::State& state, Arena& arena) {
    size_t i = 0;
    int hits = 0;
    btDiscreteDynamicsWorld& w = arena.bullet();
    for (auto _ : state) {
        const Ray& r = arena.rays[i++ % kRays];
        btVector3 from = ToBt(r.origin), to = ToBt(r.origin + r.dir * kRange);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        cb.m_collisionFilterMask = Physics::kDefaultRaycastLayers;
        w.rayTest(from, to, cb);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// Each run builds its own arena, which is then the current world the Physics facade uses.
void BM_Raycast_Ours_Mesh(benchmark::State& state) {
    Arena arena(true);
    OurRaycast(state, arena);
}
void BM_Raycast_Raw_Mesh(benchmark::State& state) {
    Arena arena(true);
    RawRaycast(state, arena);
}
void BM_Raycast_Ours_300Boxes(benchmark::State& state) {
    Arena arena(false);
    OurRaycast(state, arena);
}
void BM_Raycast_Raw_300Boxes(benchmark::State& state) {
    Arena arena(false);
    RawRaycast(state, arena);
}

void BM_SphereCast_Ours_Mesh(benchmark::State& state) {
    Arena arena(true);
    size_t i = 0;
    int hits = 0;
    RaycastHit hit;
    for (auto _ : state) {
        const Ray& r = arena.rays[i++ % kRays];
        hits += Physics::SphereCast(r.origin, 0.3f, r.dir, hit, kRange, Physics::kDefaultRaycastLayers);
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// Sweeps the same 0.3 m radius as the facade version. A sphere looks the same from all sides, so
// both end transforms keep the identity rotation and differ only in position.
void BM_SphereCast_Raw_Mesh(benchmark::State& state) {
    Arena arena(true);
    btDiscreteDynamicsWorld& w = arena.bullet();
    btSphereShape sphere(0.3f);
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Ray& r = arena.rays[i++ % kRays];
        btVector3 from = ToBt(r.origin), to = ToBt(r.origin + r.dir * kRange);
        btCollisionWorld::ClosestConvexResultCallback cb(from, to);
        cb.m_collisionFilterMask = Physics::kDefaultRaycastLayers;
        w.convexSweepTest(&sphere, btTransform(btQuaternion::getIdentity(), from),
                          btTransform(btQuaternion::getIdentity(), to), cb, 0);
        hits += cb.hasHit();
        benchmark::DoNotOptimize(cb.m_hitPointWorld);
    }
    state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_OverlapSphere_Mesh(benchmark::State& state) {
    Arena arena(true);
    // Kept across iterations so that the vector's storage can be reused instead of allocated for
    // each query.
    std::vector<Collider*> out;
    size_t i = 0;
    for (auto _ : state) {
        const Ray& r = arena.rays[i++ % kRays];
        arena.physics->OverlapSphere(r.origin, 4.f, Physics::kAllLayers, QueryTriggerInteraction::Ignore,
                                     out);
        benchmark::DoNotOptimize(out.data());
    }
}

// One physics step of the mesh arena with 20 barrels resting on the floor.
void BM_FixedStep_20Bodies(benchmark::State& state) {
    Arena arena(true);
    for (int k = 0; k < 20; ++k) {
        GameObject* g = arena.world.ActiveScene().CreateGameObject("barrel");
        // A row along one edge, from x = -40 to 36 in 4 m steps. At z = 49 it lies beyond the 48 m
        // limit for the centres of the random pieces, yet still on the floor, which ends at 50.
        g->transform().SetPosition({-40.f + 4.f * k, 0.5f, 49.f});
        g->AddComponent<BoxCollider>();
        g->AddComponent<Rigidbody>();
    }
    // Two seconds of simulation let the barrels settle before timing starts.
    for (int k = 0; k < 120; ++k) arena.world.Step(1.f / 60.f);
    // Calls the physics system directly, so the rest of a world frame is not in the figure.
    for (auto _ : state) arena.physics->FixedStep(1.f / 60.f);
}

BENCHMARK(BM_Raycast_Ours_Mesh);
BENCHMARK(BM_Raycast_Raw_Mesh);
BENCHMARK(BM_Raycast_Ours_300Boxes);
BENCHMARK(BM_Raycast_Raw_300Boxes);
BENCHMARK(BM_SphereCast_Ours_Mesh);
BENCHMARK(BM_SphereCast_Raw_Mesh);
BENCHMARK(BM_OverlapSphere_Mesh);
BENCHMARK(BM_FixedStep_20Bodies);

}  // namespace
