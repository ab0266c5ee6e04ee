/*
 * Measures how long the engine takes to draw a crowded scene in a real window. The benchmark opens
 * a BenchWindow, gives a World a Renderer that takes its HUD from Hud, fills the scene with
 * BuildArena and then turns a camera through a full circle while timing each frame. The arena
 * comes from a fixed seed, so runs are comparable. The renderer's GPU objects need the window's
 * context, so they are released and the world is destroyed before the window closes. Without a
 * display or a suitable context the benchmark is skipped with a message.
 */
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"

using namespace engine;

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A window with a GL 3.3 core context under whatever X server DISPLAY names (Xvfb in CI).
struct BenchWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Empty means the window and context are ready; otherwise it says what failed, and nothing may
    // be drawn.
    std::string error;

    BenchWindow() {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            error = "no DISPLAY: run under Xvfb (Xvfb :N -screen 0 1280x720x24) to measure rendering";
            return;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = std::string("SDL video: ") + SDL_GetError();
            return;
        }
        // SDL reads these attributes when it creates the window and context, so they have to be
        // set first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window =
            SDL_CreateWindow("render bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
        // If the window could not be created, context stays null, so the one check below covers
        // both failures and SDL_GetError names the reason.
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) {
            error = std::string("no GL 3.3 core context: ") + SDL_GetError();
            return;
        }
        SDL_GL_MakeCurrent(window, context);
        // Without vertical sync the swap does not wait for the display, which would otherwise
        // dominate present_ms.
        SDL_GL_SetSwapInterval(0);
    }
    // Tears down in the reverse order of creation. It also runs after a failed constructor body
    // that returned early, hence the null checks.
    ~BenchWindow() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Color Tint(float r, float g, float b) {
    return {r, g, b, 1};
}

// The position is relative to parent, or to the scene when there is none. The size goes into the
// shape and not into the transform's scale.
MeshRenderer* Solid(World& world, MeshRenderer::Shape shape, const Vector3& at, const Vector3& size,
                    const Color& c, Transform* parent = nullptr) {
    GameObject* go = world.ActiveScene().CreateGameObject("Part", parent);
    go->transform().SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetShape(shape, size);
    r->material.color = c;
    return r;
}

// A busy arena: ground, outer walls, 2000 boxes of crates, walls and stairs in sizes and colours
// across 120 x 120 m, 12 capsule soldiers with heads and guns, a muzzle flash and tracers.
void BuildArena(World& world) {
    // Fixes the sequence behind every Random::Range call below; adding, removing or reordering
    // calls changes the arena and makes results incomparable with earlier ones.
    Random::InitState(2024);
    auto* look = world.ActiveScene().CreateGameObject("Look")->AddComponent<RenderSettings>();
    look->values.fog = true;
    look->values.fogStartDistance = 40;
    look->values.fogEndDistance = 160;
    GameObject* sun = world.ActiveScene().CreateGameObject("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    Solid(world, MeshRenderer::Shape::Plane, {0, 0, 0}, {140, 0, 140}, Tint(0.45f, 0.42f, 0.36f));
    const Color palette[] = {Tint(0.55f, 0.4f, 0.25f), Tint(0.5f, 0.5f, 0.52f), Tint(0.35f, 0.45f, 0.3f),
                             Tint(0.6f, 0.55f, 0.45f), Tint(0.3f, 0.32f, 0.38f)};
    // Counts boxes of all kinds towards the 2000, starting with the 120 outer wall segments; the
    // ground and the soldiers' guns are not counted.
    int boxes = 0;
    for (int side = 0; side < 4; ++side)
        for (int i = 0; i < 30; ++i, ++boxes) {
            // Segment centres run from -58 to 58 in steps of 4, and each segment is 4 m long, so a
            // side spans -60 to 60 without gaps.
            float t = -58 + i * 4.f;
            Vector3 at =
                side < 2 ? Vector3(t, 3, side == 0 ? -60.f : 60.f) : Vector3(side == 2 ? -60.f : 60.f, 3, t);
            Solid(world, MeshRenderer::Shape::Box, at, side < 2 ? Vector3(4, 6, 1) : Vector3(1, 6, 4),
                  palette[1]);
        }
    while (boxes < 2000) {
        const float x = Random::Range(-56.f, 56.f), z = Random::Range(-56.f, 56.f);
        // Keep a clearing round the player's spot so the view reaches across the arena.
        if (glm::length(Vector2(x, z + 20)) < 6) continue;
        // Picks what to place: 0 is a crate stack, 1 a free-standing wall, anything else a flight
        // of stairs.
        const int kind = Random::Range(0, 3);
        // The palette has five entries, so the upper bound of an integer range has to be exclusive
        // for this index to stay valid.
        const Color c = palette[Random::Range(0, 5)];
        if (kind == 0) {
            // A stack of crates.
            const float s = Random::Range(0.8f, 1.6f);
            const int n = Random::Range(1, 4);
            // Crate k is centred at s * (k + 0.5), so crates of 1 m sit at 0.5, 1.5 and 2.5. The
            // limit is tested here as well, because a stack could otherwise carry the total past
            // 2000.
            for (int k = 0; k < n && boxes < 2000; ++k, ++boxes)
                Solid(world, MeshRenderer::Shape::Box, {x, s * (k + 0.5f), z}, {s, s, s}, c);
        } else if (kind == 1) {
            Solid(world, MeshRenderer::Shape::Box, {x, 1.5f, z}, {Random::Range(3.f, 10.f), 3, 0.5f}, c);
            ++boxes;
        } else {
            // Each step is a solid column from the ground up: step 4 is 2.7 m high with its centre
            // at 1.35. A flight is cut short when the total reaches 2000.
            for (int k = 0; k < 5 && boxes < 2000; ++k, ++boxes)
                Solid(world, MeshRenderer::Shape::Box, {x + k * 0.6f, 0.15f + k * 0.3f, z},
                      {0.6f, 0.3f + k * 0.6f, 2}, c);
        }
    }
    for (int i = 0; i < 12; ++i) {
        // An empty root; the body, head and gun are its children, so placing and turning the root
        // carries them along.
        GameObject* soldier = world.ActiveScene().CreateGameObject("Soldier");
        soldier->transform().SetPosition({Random::Range(-25.f, 25.f), 0, Random::Range(-25.f, 25.f)});
        soldier->transform().SetEulerAngles({0, Random::Range(0.f, 360.f), 0});
        const Color team = i % 2 ? Tint(0.7f, 0.2f, 0.2f) : Tint(0.2f, 0.3f, 0.7f);
        // A height of 1.8 centred at 0.9 puts the capsule's feet at the root's origin.
        Solid(world, MeshRenderer::Shape::Capsule, {0, 0.9f, 0}, {0.6f, 1.8f, 0.6f}, team,
              &soldier->transform());
        Solid(world, MeshRenderer::Shape::Sphere, {0, 1.7f, 0}, {0.3f, 0.3f, 0.3f}, Tint(0.9f, 0.75f, 0.6f),
              &soldier->transform());
        Solid(world, MeshRenderer::Shape::Box, {0.25f, 1.3f, 0.4f}, {0.08f, 0.12f, 0.7f},
              Tint(0.1f, 0.1f, 0.1f), &soldier->transform());
    }
    GameObject* flash = world.ActiveScene().CreateGameObject("Flash");
    // The object stays inactive while the particle system is added and set up, and is switched on
    // once every value is in place.
    flash->SetActive(false);
    flash->transform().SetPosition({2, 1.4f, 8});
    auto* ps = flash->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->duration = 0.1f;
    ps->burstCount = 12;
    // Shorter than the 0.1 s duration, so a particle's life ends within the length of one loop.
    ps->startLifetime = 0.08f;
    ps->startSpeed = 2;
    ps->startColor = {1, 0.8f, 0.3f, 1};
    ps->additive = true;
    flash->SetActive(true);
    for (int i = 0; i < 4; ++i) {
        auto* line = world.ActiveScene().CreateGameObject("Tracer")->AddComponent<LineRenderer>();
        // All four start at the muzzle flash's position and fan out to random points at z = 50.
        line->SetPositions({2, 1.4f, 8}, {Random::Range(-30.f, 30.f), Random::Range(0.5f, 4.f), 50});
    }
}

// A touch HUD: joystick, fire and action buttons, health and ammo bars, kill feed, minimap frame,
// score texts: 60 commands in all.
UiDrawList Hud() {
    // Builds the whole list afresh on each call, in pixels of the 1280 x 720 window. The contents
    // are constant, so the HUD's load does not vary between frames.
    UiDrawList list;
    list.screenWidth = kWidth;
    list.screenHeight = kHeight;
    auto rect = [&](float x, float y, float w, float h, Color c, UiFillMethod fill = UiFillMethod::None,
                    float amount = 1) {
        UiDrawCommand cmd;
        cmd.rect = {x, y, w, h};
        cmd.color = c;
        cmd.fill = fill;
        cmd.fillAmount = amount;
        list.commands.push_back(cmd);
    };
    auto text = [&](float x, float y, float w, float h, const std::string& s, int size, UiTextAlign a) {
        UiDrawCommand cmd;
        cmd.kind = UiDrawCommand::Kind::Text;
        cmd.rect = {x, y, w, h};
        cmd.text = s;
        cmd.fontSize = size;
        cmd.align = a;
        list.commands.push_back(cmd);
    };
    rect(60, 460, 200, 200, {1, 1, 1, 0.25f});
    rect(120, 520, 80, 80, {1, 1, 1, 0.5f});
    rect(1080, 480, 150, 150, {1, 0.3f, 0.3f, 0.5f});
    rect(960, 560, 90, 90, {1, 1, 1, 0.35f});
    rect(1120, 360, 90, 90, {1, 1, 1, 0.35f});
    rect(1130, 370, 70, 70, {0, 0, 0, 0.5f}, UiFillMethod::Radial360, 0.6f);
    rect(20, 20, 300, 24, {0, 0, 0, 0.5f});
    // Inset by 2 pixels in the dark bar behind it; the 0.7 fill agrees with the 70 / 100 text.
    rect(22, 22, 296, 20, {0.2f, 0.9f, 0.3f, 1}, UiFillMethod::Horizontal, 0.7f);
    rect(1040, 20, 220, 220, {0, 0, 0, 0.4f});
    // Twelve dots in four columns 55 pixels apart and three rows 60 apart, which keeps them inside
    // the 220-pixel frame.
    for (int i = 0; i < 12; ++i)
        rect(1040 + (i % 4) * 55.f + 20, 40 + (i / 4) * 60.f, 8, 8, {1, 0.2f, 0.2f, 1});
    for (int i = 0; i < 5; ++i) {
        rect(440, 20 + i * 30.f, 400, 26, {0, 0, 0, 0.35f});
        text(450, 20 + i * 30.f, 380, 26, "Player" + std::to_string(i) + " → Bot " + std::to_string(i + 3),
             18, UiTextAlign::MiddleLeft);
    }
    text(20, 50, 300, 30, "HP 70 / 100", 22, UiTextAlign::MiddleLeft);
    text(1080, 640, 180, 40, "30 / 120", 28, UiTextAlign::MiddleRight);
    // Chinese characters make the text path handle glyphs outside ASCII, as does the arrow in the
    // kill feed.
    text(540, 180, 200, 40, "子弹不足", 28, UiTextAlign::MiddleCenter);
    text(540, 220, 200, 30, "Sem Preenchimento", 20, UiTextAlign::MiddleCenter);
    for (int i = 0; i < 8; ++i) {
        rect(20 + i * 60.f, 100, 56, 56, {1, 1, 1, 0.3f});
        text(20 + i * 60.f, 100, 56, 56, std::to_string(i + 1), 20, UiTextAlign::LowerRight);
    }
    text(600, 680, 80, 30, "03:42", 24, UiTextAlign::MiddleCenter);
    text(560, 650, 160, 30, "Kills 12", 20, UiTextAlign::MiddleCenter);
    while (list.commands.size() < 60) rect(630, 350, 20, 20, {1, 1, 1, 0.8f});
    // The explicit commands come to 53, so the loop above pads the list with seven small squares
    // on one spot.
    return list;
}

// Takes the samples by value, so sorting leaves the caller's order alone, and picks the nearest
// rank: with 300 samples, 0.5 gives index 150 and 0.9 gives index 269. It needs at least one
// sample.
double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

}  // namespace

// The busiest scene at 1280x720: 2000 lit boxes, 12 capsule characters, particles, tracers and a
// 60-command HUD. Each iteration is one frame (scene step and render) finished with glFinish;
// median_ms is the median over the 300 frames, present_ms adds the buffer swap.
// SKIRMISH_BENCH_SHOT=path.png writes the last frame.
static void BM_RenderBusyArena(benchmark::State& state) {
    BenchWindow window;
    if (!window.error.empty()) {
        state.SkipWithError(window.error.c_str());
        return;
    }
    {
        // The world lives in this inner block, so it is gone while the window and its context
        // still exist.
        World world;
        auto* renderer = world.AddSystem(std::make_unique<Renderer>());
        renderer->SetUiSource(Hud);
        BuildArena(world);
        GameObject* eyes = world.ActiveScene().CreateGameObject("Main Camera");
        eyes->tag = "MainCamera";
        eyes->transform().SetPosition({0, 1.7f, -20});
        auto* camera = eyes->AddComponent<Camera>();
        // Beyond the farthest ground corner, about 114 m from the camera, so the far plane cuts
        // nothing off.
        camera->farClipPlane = 300;
        // Ten untimed frames keep first-use costs out of the samples.
        for (int i = 0; i < 10; ++i) {
            world.Step(1.f / 60);
            SDL_GL_SwapWindow(window.window);
        }
        std::vector<double> frame, present;
        int frameIndex = 0;
        for (auto _ : state) {
            // A full turn over the run, so every part of the arena is in view at some point.
            eyes->transform().SetEulerAngles({5, 360.f * static_cast<float>(frameIndex++) / 300.f, 0});
            const auto t0 = std::chrono::steady_clock::now();
            world.Step(1.f / 60);
            // GL calls may return before the GPU has done the work; waiting here makes t1 include
            // it. The swap comes after t1, so only the present samples contain it.
            glFinish();
            const auto t1 = std::chrono::steady_clock::now();
            SDL_GL_SwapWindow(window.window);
            const auto t2 = std::chrono::steady_clock::now();
            frame.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            present.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
            // The reported time is this value in seconds, because the benchmark is registered with
            // manual time.
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        }
        // Renders one more frame at a fixed heading, so pictures from different runs show the same
        // view. It is read back before any swap, while the drawn image is still in the back
        // buffer.
        if (const char* shot = std::getenv("SKIRMISH_BENCH_SHOT")) {
            eyes->transform().SetEulerAngles({5, 20, 0});
            world.Step(1.f / 60);
            ReadFramebufferToPng(shot, kWidth, kHeight);
        }
        const double median = Percentile(frame, 0.5);
        state.counters["median_ms"] = median;
        state.counters["p90_ms"] = Percentile(frame, 0.9);
        // The median is in milliseconds: 4 ms would give 250 frames a second.
        state.counters["fps_median"] = 1000.0 / median;
        state.counters["present_ms"] = Percentile(present, 0.5);
        // The renderer's statistics are read once after the loop, not averaged over the run.
        state.counters["draw_calls"] = renderer->Stats().drawCalls;
        state.counters["triangles"] = renderer->Stats().triangles;
        state.counters["meshes_drawn"] = renderer->Stats().meshesDrawn;
        state.counters["cpu_ms"] = renderer->Stats().cpuMilliseconds;
        // Has to happen while the context is still current, since deleting GL objects needs one.
        renderer->ReleaseGpu();
    }
}
// The 300 iterations match the divisor in the camera's yaw, 1.2 degrees a frame; change both
// together or the run no longer covers exactly one turn.
BENCHMARK(BM_RenderBusyArena)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);
