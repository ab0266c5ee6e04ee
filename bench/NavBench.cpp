#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

#include "engine/ai/NavMesh.h"
#include "engine/ai/NavMeshAgent.h"
#include "engine/ai/NavMeshCache.h"
#include "engine/ai/NavigationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// A deathmatch-sized map: a 60 x 60 m floor inside walls, six interior wall lines with doorways,
// four platforms with ramps, pillars and scattered cover, about 200 boxes in all.
NavMeshGeometry MapLevel() {
    NavMeshGeometry g;
    std::mt19937 rng(42);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    g.AddBox({0, -0.5f, 0}, {30, 0.5f, 30});
    for (float s : {-1.f, 1.f}) {
        g.AddBox({30.25f * s, 2, 0}, {0.25f, 2, 30.5f});
        g.AddBox({0, 2, 30.25f * s}, {30.5f, 2, 0.25f});
    }
    // Wall lines at -15, 0 and 15 on both axes, 5 m pieces with 2.5 m doorways.
    for (float line : {-15.f, 0.f, 15.f}) {
        for (float at = -27.5f; at < 27.5f; at += 7.5f) {
            g.AddBox({line, 1.5f, at}, {0.2f, 1.5f, 2.5f});
            g.AddBox({at + 3.75f, 1.5f, line}, {2.5f, 1.5f, 0.2f});
        }
    }
    // Platforms 1.6 m high in the four corner rooms, each with a ramp toward the map's middle.
    for (float sx : {-1.f, 1.f}) {
        for (float sz : {-1.f, 1.f}) {
            Vector3 c(22.5f * sx, 0.8f, 22.5f * sz);
            g.AddBox(c, {3, 0.8f, 3});
            float edge = c.z - 3 * sz, foot = edge - 4 * sz;
            float x0 = c.x - 1.5f, x1 = c.x + 1.5f;
            if (sz > 0)
                g.AddQuad({x0, 1.6f, edge}, {x1, 1.6f, edge}, {x1, 0, foot}, {x0, 0, foot});
            else
                g.AddQuad({x0, 0, foot}, {x1, 0, foot}, {x1, 1.6f, edge}, {x0, 1.6f, edge});
        }
    }
    int placed = static_cast<int>(g.solidBoxes.size());
    // Pillars and crates, kept off the wall lines and the map's corners.
    while (placed < 200) {
        Vector3 at(uniform(-28, 28), 0, uniform(-28, 28));
        bool nearLine = false;
        for (float line : {-15.f, 0.f, 15.f})
            nearLine |= std::abs(at.x - line) < 2 || std::abs(at.z - line) < 2;
        bool platform = std::abs(at.x) > 18 && std::abs(at.z) > 14;
        if (nearLine || platform || (std::abs(at.x) > 25 && std::abs(at.z) > 25)) continue;
        bool pillar = placed % 5 == 0;
        Vector3 half = pillar ? Vector3(0.4f, 2, 0.4f)
                              : Vector3(uniform(0.3f, 1), uniform(0.4f, 1.2f), uniform(0.3f, 1));
        at.y = half.y;
        g.AddBox(at, half, math::Euler(0, uniform(0, 90), 0));
        ++placed;
    }
    return g;
}

}  // namespace

// Building the map's mesh from nothing (what loading an uncached map costs).
static void BM_NavMeshBuild(benchmark::State& state) {
    NavMeshGeometry level = MapLevel();
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = NavMesh::Build(level, {}, "bench map");
        polygons = mesh->PolygonCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["boxes"] = static_cast<double>(level.solidBoxes.size());
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond);

// A cache hit: loading the same map again.
static void BM_NavMeshCacheHit(benchmark::State& state) {
    NavMeshGeometry level = MapLevel();
    NavMeshCache cache;
    cache.GetOrBuild("bench map", level);
    for (auto _ : state) benchmark::DoNotOptimize(cache.GetOrBuild("bench map", level));
}
BENCHMARK(BM_NavMeshCacheHit)->Unit(benchmark::kMicrosecond);

// Corner to corner: the longest path a bot asks for.
static void BM_FindPathAcrossTheMap(benchmark::State& state) {
    auto mesh = NavMesh::Build(MapLevel(), {}, "bench map");
    size_t corners = 0;
    for (auto _ : state) {
        NavPath path = mesh->FindPath({-27, 0, -27}, {27, 0, 27});
        corners = path.corners.size();
        benchmark::DoNotOptimize(path);
    }
    state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_FindPathAcrossTheMap)->Unit(benchmark::kMicrosecond);

static void BM_RaycastOnMesh(benchmark::State& state) {
    auto mesh = NavMesh::Build(MapLevel(), {}, "bench map");
    for (auto _ : state) benchmark::DoNotOptimize(mesh->Raycast({-27, 0, -20}, {27, 0, -20}));
}
BENCHMARK(BM_RaycastOnMesh)->Unit(benchmark::kMicrosecond);

static void BM_SamplePosition(benchmark::State& state) {
    auto mesh = NavMesh::Build(MapLevel(), {}, "bench map");
    for (auto _ : state) benchmark::DoNotOptimize(mesh->SamplePosition({3, 1, 7}, 2));
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

// One 60 Hz frame of the navigation system with N agents walking between random points of the
// map (crowd update with avoidance, braking, writing transforms, the off-mesh check).
static void BM_CrowdFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    auto* nav = world.AddSystem(std::make_unique<NavigationSystem>());
    NavMeshCache cache;
    nav->SetCache(cache);
    NavMesh& mesh = nav->LoadNavMesh("bench map", MapLevel());
    Random::InitState(1);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < n; ++i) {
        GameObject* go = world.ActiveScene().CreateGameObject("bot");
        go->transform().SetPosition(*mesh.RandomPoint());
        agents.push_back(go->AddComponent<NavMeshAgent>());
        agents.back()->SetDestination(*mesh.RandomPoint());
    }
    // Past the start, so agents are up to speed and spread out.
    for (int i = 0; i < 120; ++i) world.Step(1 / 60.f);
    std::vector<double> frames;
    for (auto _ : state) {
        for (NavMeshAgent* a : agents)
            if (a->remainingDistance() < 0.5f) a->SetDestination(*mesh.RandomPoint());
        auto started = std::chrono::steady_clock::now();
        world.Step(1 / 60.f);
        frames.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    // The typical frame: new paths and the crowd's periodic replanning make the mean spikier.
    std::sort(frames.begin(), frames.end());
    state.counters["median_us"] = frames.empty() ? 0 : frames[frames.size() / 2];
    state.counters["offMeshEvents"] = nav->offMeshEvents();
}
BENCHMARK(BM_CrowdFrame)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
