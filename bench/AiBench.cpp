#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "../tests/engine/ai/SoldierAIMatch.h"
#include "engine/core/Component.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// Brackets the AI part of a frame: FrameStart is the first component of the scene, so its
// Update runs before every bot's; FrameEnd is the last system, so its Update runs after the
// navigation crowd moved the agents.
struct FrameClock {
    Clock::time_point start;
    std::vector<double> samples;
};

class FrameStart final : public Component {
public:
    explicit FrameStart(FrameClock& c) : clock_(c) {}
    void Update() override { clock_.start = Clock::now(); }

private:
    FrameClock& clock_;
};

class FrameEnd final : public System {
public:
    explicit FrameEnd(FrameClock& c) : clock_(c) {}
    void Update() override {
        clock_.samples.push_back(std::chrono::duration<double>(Clock::now() - clock_.start).count());
    }

private:
    FrameClock& clock_;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Eight soldier bots, four a side, fighting on the arena: perception, decisions, firing and
// the crowd, per 60 Hz frame (median over ten seconds of play per iteration). The whole frame
// (physics and bullets included) is reported as a counter.
void BM_SoldierAIFrame(benchmark::State& state) {
    World world;
    FrameClock clock;
    world.ActiveScene().CreateGameObject("clock")->AddComponent<FrameStart>(clock);
    aimatch::BotMatch match(world, 8, false, 99);
    world.AddSystem(std::make_unique<FrameEnd>(clock));
    match.Run(5.f);  // the bots meet
    std::vector<double> whole;
    long long rays = match.ai().raysTotal();
    int frames = 0;
    for (auto _ : state) {
        clock.samples.clear();
        whole.clear();
        for (int i = 0; i < 600; ++i) {
            auto t0 = Clock::now();
            match.Step();
            whole.push_back(std::chrono::duration<double>(Clock::now() - t0).count());
        }
        frames += 600;
        state.SetIterationTime(Median(clock.samples));
    }
    state.counters["frame_us"] = Median(whole) * 1e6;
    state.counters["rays_per_frame"] =
        static_cast<double>(match.ai().raysTotal() - rays) / std::max(frames, 1);
    state.counters["kills"] = match.botKills;
}
BENCHMARK(BM_SoldierAIFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5);

// Finding the cover spots of the arena once its mesh is built (done when a map loads).
void BM_CoverBuild(benchmark::State& state) {
    World world;
    aimatch::BotMatch match(world, 0, false, 1);
    for (auto _ : state) {
        match.ai().BuildCover();
        benchmark::DoNotOptimize(match.ai().cover().size());
    }
    state.counters["spots"] = match.ai().cover().ActiveCount();
}
BENCHMARK(BM_CoverBuild)->Unit(benchmark::kMillisecond);

}  // namespace
