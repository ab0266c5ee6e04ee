#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr int kComponents = 10000;
constexpr int kRoutines = 10000;

class EmptyUpdate : public Component {
public:
    void Update() override {}
};

class Idle : public Component {};

// Seconds per item, shown by the benchmark's SI prefixes (e.g. "12.3n" is 12.3 ns).
benchmark::Counter PerItem(int items) {
    return benchmark::Counter(items,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

Routine WaitLong() {
    co_await WaitSeconds(1e9);
}

Routine EveryFrame() {
    for (;;) co_await NextFrame();
}

}  // namespace

// One Update phase over 10 000 active components with an empty Update (target < 100 ns each).
static void BM_UpdateDispatch(benchmark::State& state) {
    World world;
    for (int i = 0; i < kComponents; ++i)
        world.ActiveScene().CreateGameObject("o")->AddComponent<EmptyUpdate>();
    world.Step(0.f);
    for (auto _ : state) world.ActiveScene().RunUpdate();
    state.counters["per_component"] = PerItem(kComponents);
}
BENCHMARK(BM_UpdateDispatch);

// A whole frame (one fixed step, Update, routines, LateUpdate, end of frame) over the same set.
static void BM_FrameStep(benchmark::State& state) {
    World world;
    for (int i = 0; i < kComponents; ++i)
        world.ActiveScene().CreateGameObject("o")->AddComponent<EmptyUpdate>();
    Time::SetFixedDeltaTime(1.f / 60.f);
    world.Step(0.f);
    for (auto _ : state) world.Step(1.f / 60.f);
    state.counters["per_component"] = PerItem(kComponents);
}
BENCHMARK(BM_FrameStep);

// The routine phase of a frame with 10 000 routines waiting on game time, none due.
static void BM_RoutinePhaseWaiting(benchmark::State& state) {
    World world;
    for (int i = 0; i < kRoutines; ++i) {
        auto* c = world.ActiveScene().CreateGameObject("r")->AddComponent<Idle>();
        c->StartRoutine(WaitLong());
    }
    long long frame = 1;
    for (auto _ : state) world.Routines().RunFramePhase(1.0, 1.0, ++frame);
    state.counters["per_routine"] = PerItem(kRoutines);
}
BENCHMARK(BM_RoutinePhaseWaiting);

// The same with every routine resuming each frame.
static void BM_RoutinePhaseResuming(benchmark::State& state) {
    World world;
    for (int i = 0; i < kRoutines; ++i) {
        auto* c = world.ActiveScene().CreateGameObject("r")->AddComponent<Idle>();
        c->StartRoutine(EveryFrame());
    }
    long long frame = 0;
    for (auto _ : state) world.Routines().RunFramePhase(1.0, 1.0, ++frame);
    state.counters["per_routine"] = PerItem(kRoutines);
}
BENCHMARK(BM_RoutinePhaseResuming);
