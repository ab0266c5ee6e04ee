#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "combat/GameLayers.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "match/MatchScene.h"

using namespace engine;

namespace {

// A headless world as a match has it: physics, silent audio, the scene manager.
class LoadingWorld {
public:
    LoadingWorld() {
        // Maps carry no listener (the player brings it): the audio system says so on every load.
        Log::SetEnabled(false);
        Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        GameLayers::Load();
        Time::SetFixedDeltaTime(1.f / 60.f);
        world.AddSystem(std::make_unique<PhysicsWorld>());
        world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
        scenes = world.AddSystem(std::make_unique<SceneManager>());
        // The map itself: its match needs the run's services and a profile (MatchBench times it).
        scenes->leftOutRoots = MatchScene::MatchRoots();
    }
    ~LoadingWorld() { Log::SetEnabled(true); }
    World world;
    SceneManager* scenes = nullptr;
};

// One map, without its match, from its file to a woken scene (geometry merged, the collision
// hierarchy built, templates instantiated, sounds started), the file read and parsed afresh each
// time. The old map is unloaded outside the timing. No navigation mesh is part of it.
void BM_LoadMap(benchmark::State& state, const std::string& name) {
    LoadingWorld w;
    w.scenes->LoadSceneNow(name);
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.world.ReplaceActiveScene("Empty");
        Resources::ClearCache();
        state.ResumeTiming();
        objects = w.scenes->LoadSceneNow(name).ObjectCount();
    }
    state.counters["objects"] = static_cast<double>(objects);
}

// The same load spread over frames in the background until the scene is active.
void BM_LoadMapInTheBackground(benchmark::State& state) {
    LoadingWorld w;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.world.ReplaceActiveScene("Empty");
        Resources::ClearCache();
        state.ResumeTiming();
        auto op = w.scenes->LoadSceneAsync("Demo 3");
        frames = 0;
        while (!op->isDone()) {
            w.world.Step(1.f / 60.f);
            ++frames;
        }
    }
    state.counters["frames"] = frames;
}

}  // namespace

BENCHMARK_CAPTURE(BM_LoadMap, Demo1, std::string("Demo 1"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMap, Demo2, std::string("Demo 2"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMap, Demo3, std::string("Demo 3"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadMap, Demo10, std::string("Demo 10"))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMapInTheBackground)->Unit(benchmark::kMillisecond);
