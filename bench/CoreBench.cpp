#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
class EmptyUpdate : public Component {
public:
    void Update() override { benchmark::ClobberMemory(); }
};
}  // namespace

// Cost of one frame's Update dispatch over 10 000 active components (report per component).
static void BM_FrameDispatch(benchmark::State& state) {
    World world;
    const int n = 10000;
    for (int i = 0; i < n; ++i) world.ActiveScene().CreateGameObject("o")->AddComponent<EmptyUpdate>();
    world.Step(0.f);
    for (auto _ : state) world.ActiveScene().RunUpdate();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch);
