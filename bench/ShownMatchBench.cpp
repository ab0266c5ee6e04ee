#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "combat/GameLayers.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiEventSystem.h"
#include "match/MatchRunner.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.f / 60.f;
// The team map with the most pieces; SKIRMISH_BENCH_MAP names another.
constexpr const char* kBusiestTeamMap = "level3";
constexpr int kWarmUpFrames = 180;
constexpr int kMeasuredFrames = 600;

struct Size {
    int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {1920, 1080}};

// A window with a GL 3.3 core context under whatever X server DISPLAY names (Xvfb in CI; the
// 1080p rows need a screen that large: Xvfb :N -screen 0 1920x1080x24).
struct ShownWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string error;

    ShownWindow(int width, int height) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            error = "no DISPLAY: run under Xvfb (Xvfb :N -screen 0 1920x1080x24) to measure a shown match";
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window =
            SDL_CreateWindow("shown match bench", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) {
            error = std::string("no GL 3.3 core context: ") + SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window, context);
        SDL_GL_SetSwapInterval(0);
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        if (w != width || h != height)
            error = "the window got " + std::to_string(w) + "x" + std::to_string(h) + ", not " +
                    std::to_string(width) + "x" + std::to_string(height) + ": is the X screen large enough?";
    }
    ~ShownWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

long PeakResidentKilobytes() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

}  // namespace

// A team match shown as a player sees it (the player's camera, the HUD, seven bots fighting) on
// the busiest team map. Each iteration is one frame (simulation and render, finished with
// glFinish) after a warm-up of kWarmUpFrames; median_ms and p99_ms are over the measured frames.
// Arguments: the window size (0: 1280x720, 1: 1920x1080) and the looks (1: everything on;
// 0: surface textures, normal maps and shadows off, the cost of those features; 2: low shadows;
// 3: textures without shadows; 4: everything on at 75 % render scale; 5: the slow machines' tier,
// light per corner with the albedo texture and low shadows; 6: that tier without shadows; 7: that
// tier without shadows at 75 % render scale).
// SKIRMISH_BENCH_SHOT=path.png writes the last frame.
static void BM_ShownTeamMatch(benchmark::State& state) {
    const Size size = kSizes[state.range(0)];
    const int looks = static_cast<int>(state.range(1));
    const char* envMap = std::getenv("SKIRMISH_BENCH_MAP");
    const std::string map = envMap && *envMap ? envMap : kBusiestTeamMap;
    const char* const kLooks[] = {
        " plain",     " all looks",          " low shadows",           " no shadows",
        " 75% scale", " corner-lit shadows", " corner-lit no shadows", " corner-lit 75% no shadows"};
    state.SetLabel(map + kLooks[looks] + " " + std::to_string(size.width) + "x" +
                   std::to_string(size.height));
    ShownWindow window(size.width, size.height);
    if (!window.error.empty()) {
        state.SkipWithError(window.error.c_str());
        return;
    }
    engine::Log::SetEnabled(false);
    engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
    engine::Resources::ClearOverlays();
    engine::Resources::AddDefaultOverlays();
    GameLayers::Load();
    MatchRunner::ScratchFolder scratch;
    engine::DataFolder::Find(scratch.path().string());
    auto store = engine::SettingsStore::Open(engine::DataFolder::StoreFile());
    engine::SettingsStore::SetCurrent(store.get());
    engine::Random::InitState(2024);
    engine::Camera::SetScreenSize(size.width, size.height);
    std::vector<double> frames;
    engine::FrameStats last;
    {
        engine::World world;
        world.AddSystem(std::make_unique<engine::PhysicsWorld>());
        world.AddSystem(std::make_unique<engine::UiEventSystem>());
        world.AddSystem(std::make_unique<engine::SceneManager>());
        world.AddSystem(std::make_unique<engine::AudioSystem>(engine::AudioOutput::Null));
        auto* renderer = world.AddSystem(std::make_unique<engine::Renderer>());
        renderer->SetUiSource([] { return engine::UiDrawListBuilder::Build(); });
        engine::RenderQuality quality;
        quality.surfaces = quality.normalMaps = looks != 0;
        quality.shadows = looks == 1 || looks == 4   ? engine::RenderQuality::Shadows::High
                          : looks == 2 || looks == 5 ? engine::RenderQuality::Shadows::Low
                                                     : engine::RenderQuality::Shadows::Off;
        quality.pixelLighting = looks < 5;
        quality.normalMaps = quality.normalMaps && quality.pixelLighting;
        if (looks == 4 || looks == 7) quality.renderScale = 0.75f;
        renderer->SetQuality(quality);
        MatchOptions options;
        options.mode = "team";
        options.map = map;
        options.ui = true;
        MatchRunner runner(options);
        runner.Begin(world);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            world.Step(kFrame);
            SDL_GL_SwapWindow(window.window);
        }
        for (auto _ : state) {
            const auto t0 = Clock::now();
            world.Step(kFrame);
            glFinish();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            SDL_GL_SwapWindow(window.window);
            frames.push_back(ms);
            state.SetIterationTime(ms / 1000);
        }
        last = renderer->Stats();
        if (const char* shot = std::getenv("SKIRMISH_BENCH_SHOT"))
            engine::ReadFramebufferToPng(shot, size.width, size.height);
        renderer->ReleaseGpu();
    }
    engine::SettingsStore::SetCurrent(nullptr);
    const double median = Percentile(frames, 0.5);
    state.counters["median_ms"] = median;
    state.counters["p99_ms"] = Percentile(frames, 0.99);
    state.counters["fps_median"] = median > 0 ? 1000.0 / median : 0;
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["shadow_draw_calls"] = last.shadowDrawCalls;
    state.counters["triangles"] = last.triangles;
    state.counters["peak_rss_mb"] = static_cast<double>(PeakResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_ShownTeamMatch)
    ->ArgsProduct({{0, 1}, {1, 0, 2, 3, 4, 5, 6, 7}})
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
