#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "combat/GameLayers.h"
#include "engine/ai/NavMesh.h"
#include "engine/ai/NavigationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "match/MatchRunner.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;

const char* const kTeamMaps[] = {"level1", "level2", "level3", "level4"};

// One headless team match on a map with its own scratch profile, as the match command plays it.
class HeadlessMatch {
public:
    explicit HeadlessMatch(const char* map, int combatants = 0) {
        engine::Log::SetEnabled(false);
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        GameLayers::Load();
        engine::DataFolder::Find(scratch_.path().string());
        store_ = engine::SettingsStore::Open(engine::DataFolder::StoreFile());
        engine::SettingsStore::SetCurrent(store_.get());
        engine::Random::InitState(2024);
        world_ = std::make_unique<engine::World>();
        world_->AddSystem(std::make_unique<engine::PhysicsWorld>());
        world_->AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Null));
        world_->AddSystem(std::make_unique<engine::SceneManager>());
        MatchOptions options;
        options.mode = "team";
        options.map = map;
        options.bots = combatants;
        runner_ = std::make_unique<MatchRunner>(options);
        const auto start = Clock::now();
        runner_->Begin(*world_);
        setupSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (engine::NavigationSystem* nav = engine::NavigationSystem::Find(); nav && nav->navMesh())
            navMeshSeconds = nav->navMesh()->BuildSeconds();
    }
    ~HeadlessMatch() {
        runner_.reset();
        world_.reset();
        engine::SettingsStore::SetCurrent(nullptr);
    }

    // One 60 Hz frame; false once the match (with its end sequence) is over.
    bool Step() {
        world_->Step(kFrame);
        return !runner_->Finished();
    }
    MatchRunner::Report Report() const { return runner_->MakeReport(); }

    double setupSeconds = 0;
    // What building the map's navigation mesh took (once per map: later matches take it from the
    // cache).
    double navMeshSeconds = 0;

private:
    MatchRunner::ScratchFolder scratch_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<MatchRunner> runner_;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const auto k = static_cast<size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

// The cost of one simulated frame of a team match (gameplay, physics and AI), sampled over whole
// matches: the median and the 90th percentile of every frame, in microseconds.
void BM_TeamMatchFrame(benchmark::State& state) {
    const char* map = kTeamMaps[state.range(0)];
    state.SetLabel(map);
    std::vector<double> frames;
    auto match = std::make_unique<HeadlessMatch>(map);
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool more = match->Step();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
        if (!more) {
            state.PauseTiming();
            match.reset();
            match = std::make_unique<HeadlessMatch>(map);
            state.ResumeTiming();
        }
    }
    state.counters["median_us"] = Percentile(frames, 0.5) * 1e6;
    state.counters["p90_us"] = Percentile(frames, 0.9) * 1e6;
}
BENCHMARK(BM_TeamMatchFrame)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(5700)
    ->Unit(benchmark::kMicrosecond);

// How the frame cost grows with the size of the fight: a team match on level1 with N combatants
// (8 is the game's own), sampled over the whole match as above. CPU microseconds a simulated
// frame; the targets on the reference machine are 25 us for 8 and 100 us for 32.
void BM_TeamMatchFrameCombatants(benchmark::State& state) {
    const int combatants = static_cast<int>(state.range(0));
    state.SetLabel("level1, " + std::to_string(combatants) + " combatants");
    std::vector<double> frames;
    auto match = std::make_unique<HeadlessMatch>("level1", combatants);
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool more = match->Step();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        frames.push_back(seconds);
        state.SetIterationTime(seconds);
        if (!more) {
            state.PauseTiming();
            match.reset();
            match = std::make_unique<HeadlessMatch>("level1", combatants);
            state.ResumeTiming();
        }
    }
    double total = 0;
    for (double f : frames) total += f;
    state.counters["mean_us"] = frames.empty() ? 0 : total / static_cast<double>(frames.size()) * 1e6;
    state.counters["median_us"] = Percentile(frames, 0.5) * 1e6;
    state.counters["p90_us"] = Percentile(frames, 0.9) * 1e6;
}
BENCHMARK(BM_TeamMatchFrameCombatants)
    ->Arg(8)
    ->Arg(16)
    ->Arg(32)
    ->UseManualTime()
    ->Iterations(5700)
    ->Unit(benchmark::kMicrosecond);

// A whole 90 s team match, clock and end sequence: how many times faster than real time it
// plays, what loading the map (scene, cover, the cached navigation mesh) costs before it, and
// what the mesh took to build the first time.
void BM_TeamMatchWhole(benchmark::State& state) {
    const char* map = kTeamMaps[state.range(0)];
    state.SetLabel(map);
    double gameSeconds = 0, wallSeconds = 0, setup = 0, navMesh = 0;
    int botKills = 0;
    for (auto _ : state) {
        state.PauseTiming();
        HeadlessMatch match(map);
        setup = match.setupSeconds;
        navMesh = match.navMeshSeconds;
        state.ResumeTiming();
        const auto start = Clock::now();
        while (match.Step()) {
        }
        wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        const MatchRunner::Report report = match.Report();
        gameSeconds += report.duration;
        botKills = report.stats.botKills;
    }
    state.counters["realtime_factor"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["setup_ms"] = setup * 1e3;
    state.counters["navmesh_build_ms"] = navMesh * 1e3;
    state.counters["bot_kills"] = botKills;
}
BENCHMARK(BM_TeamMatchWhole)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
