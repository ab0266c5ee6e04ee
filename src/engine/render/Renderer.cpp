/*
 * Draws a whole frame with OpenGL. Render first makes sure the GPU objects belong to the current
 * context and settles the quality, then places shadows, draws each active camera's meshes and
 * billboards in depth order, stretches the result to the window if it was drawn small, and puts
 * the UI on top. The GPU objects live in gpu_ and are rebuilt when the context changes. Frame
 * statistics gathered in stats_ also feed the quality measurement of the next frame.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/BillboardPass.h"
#include "engine/render/Camera.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/MeshPass.h"
#include "engine/render/RenderView.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiPass.h"
#include "engine/storage/SettingsStore.h"

namespace engine {

// Everything tied to one GL context. The stored context tells whether the object names are still
// valid, since names from one context must not be deleted in another. The scene buffers are freed
// by ReleaseScene, not by destruction.
struct Renderer::Gpu {
    explicit Gpu(SpriteLibrary& sprites) : textures(sprites, nullptr) {}
    void* context = nullptr;
    TextureCache textures;
    MeshPass meshes;
    // The offscreen view of a render scale below 1.
    unsigned sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    int sceneWidth = 0, sceneHeight = 0;
    // Clearing the names and sizes makes a second call harmless and forces EnsureScene to build
    // again.
    void ReleaseScene() {
        if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
        if (sceneColor) glDeleteRenderbuffers(1, &sceneColor);
        if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
        sceneFbo = sceneColor = sceneDepth = 0;
        sceneWidth = sceneHeight = 0;
    }
    // Keeps the buffers while the size is unchanged and replaces them when the window or the
    // render scale changes it. Building leaves the window's framebuffer bound, so the caller must
    // bind its target afterwards. On false, Render draws straight to the window at full scale.
    bool EnsureScene(int w, int h) {
        if (sceneFbo && sceneWidth == w && sceneHeight == h) return true;
        ReleaseScene();
        glGenFramebuffers(1, &sceneFbo);
        glGenRenderbuffers(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            ReleaseScene();
            return false;
        }
        // The size is recorded only once the framebuffer is complete, so a failed attempt is never
        // taken for a usable one.
        sceneWidth = w;
        sceneHeight = h;
        return true;
    }
    BillboardPass billboards;
    UiPass ui;
};

// A null argument selects the shared sprite library. The built-in sprites are registered here,
// before anything can be drawn.
Renderer::Renderer(SpriteLibrary* sprites) : sprites_(sprites ? *sprites : SpriteLibrary::Shared()) {
    BillboardPass::RegisterBuiltinSprites(sprites_);
}

// GL objects can be deleted only while their own context is current; otherwise no GL release is
// attempted here.
Renderer::~Renderer() {
    if (gpu_ && SDL_GL_GetCurrentContext() == gpu_->context) ReleaseGpu();
}

FontLibrary& Renderer::Fonts() {
    if (!fonts_) fonts_ = std::make_unique<FontLibrary>();
    return *fonts_;
}

// The passes are released only under their own context, but gpu_ is dropped either way, so the
// next EnsureGpu starts afresh.
void Renderer::ReleaseGpu() {
    if (!gpu_) return;
    if (SDL_GL_GetCurrentContext() == gpu_->context) {
        gpu_->textures.Release();
        gpu_->ReleaseScene();
        gpu_->meshes.Release();
        gpu_->billboards.Release();
        gpu_->ui.Release();
    }
    gpu_.reset();
}

// Returns true when gpu_ is ready for the current context. The usual frame leaves at the second
// check; the set-up below runs on the first frame and after a change of context.
bool Renderer::EnsureGpu() {
    void* context = SDL_GL_GetCurrentContext();
    if (!context) return false;
    if (gpu_ && gpu_->context == context) return true;
    if (gpu_) {
        // Another context replaced ours (the window was recreated): our names died with it.
        gpu_->meshes.Forget();
        gpu_->billboards.Forget();
        gpu_->ui.Forget();
        gpu_.reset();
    }
    // A failure is remembered, so later frames stop here rather than repeat the set-up and log the
    // same error each time.
    if (failed_) return false;
    // epoxy packs the version as ten times the major number plus the minor, so 33 is 3.3.
    if (epoxy_gl_version() < 33) {
        Log::Error("render: OpenGL 3.3 is needed, the context offers {}.{}; drawing nothing",
                   epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        failed_ = true;
        return false;
    }
    // Built in a local and moved into gpu_ only when all three passes are ready, so a throw midway
    // leaves gpu_ empty.
    auto gpu = std::make_unique<Gpu>(sprites_);
    gpu->context = context;
    try {
        gpu->meshes.Init();
        gpu->billboards.Init();
        gpu->ui.Init();
    } catch (const std::exception& e) {
        Log::Error("render: {}", e.what());
        gpu->meshes.Release();
        gpu->billboards.Release();
        gpu->ui.Release();
        failed_ = true;
        return false;
    }
    gpu->textures.SetFonts(&Fonts());
    gpu_ = std::move(gpu);
    Log::Info("render: OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// Times a frame as the gap between two Render starts. That gap covers the previous frame, which is
// why it is paired with the previous frame's mesh count. The first call has no earlier start to
// measure from, so it only looks for a stored choice.
void Renderer::UpdateQuality(int lastMeshes, double nowMs) {
    if (!qualityKnown_) {
        qualityKnown_ = true;
        // A stored choice wins; without one this run measures the machine.
        probing_ =
            !(SettingsStore::HasCurrent() && RenderQualityProbe::Load(SettingsStore::Current(), quality_));
        lastFrameStart_ = nowMs;
        return;
    }
    const double frame = nowMs - lastFrameStart_;
    lastFrameStart_ = nowMs;
    RenderQuality chosen;
    // AddFrame fills chosen only when it returns true; until then the current quality stays in
    // force.
    if (!probing_ || !probe_.AddFrame(frame, lastMeshes, chosen)) return;
    probing_ = false;
    quality_ = chosen;
    if (SettingsStore::HasCurrent()) RenderQualityProbe::Save(SettingsStore::Current(), quality_);
    Log::Info(
        "render: measured this machine; keeping render scale {:.0f} %, shadows {} (0 off, 1 low, 2 high), "
        "light per {}",
        quality_.ClampedScale() * 100.f, static_cast<int>(quality_.shadows),
        quality_.pixelLighting ? "pixel" : "corner");
}

void Renderer::Render() {
    // Saved before the statistics are reset, because UpdateQuality needs the count of the frame
    // that has just ended.
    const int lastMeshes = stats_.meshesDrawn;
    stats_ = {};
    if (!EnsureGpu()) return;
    const auto started = std::chrono::steady_clock::now();
    stats_.drew = true;
    UpdateQuality(lastMeshes, std::chrono::duration<double, std::milli>(started.time_since_epoch()).count());

    int width = 0, height = 0;
    // The drawable size is in pixels and can exceed the window's size on high-density displays.
    // With no window or an empty one, the cameras' last screen size is used.
    if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_GL_GetDrawableSize(window, &width, &height);
    if (width <= 0 || height <= 0) {
        width = Camera::ScreenWidth();
        height = Camera::ScreenHeight();
    }
    // The cameras' screen math must describe what is actually drawn.
    if (width != Camera::ScreenWidth() || height != Camera::ScreenHeight())
        Camera::SetScreenSize(width, height);

    std::vector<Camera*> cameras;
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && !c->IsDestroyed()) cameras.push_back(c);
    // Lower depth draws first, so higher cameras land on top; the stable sort keeps cameras of
    // equal depth in their listed order.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });

    // Below full scale the world draws small and is stretched; the UI keeps every pixel.
    const float scale = quality_.ClampedScale();
    // Rounded to the nearest pixel: a width of 1366 at scale 0.75 is 1024.5 and becomes 1025. The
    // minimum of 1 avoids an empty buffer.
    const int sceneW = std::max(1, static_cast<int>(static_cast<float>(width) * scale + 0.5f));
    const int sceneH = std::max(1, static_cast<int>(static_cast<float>(height) * scale + 0.5f));
    // The margin below 1 ignores float rounding in the scale. EnsureScene comes last so that
    // buffers are made only when they will be used.
    const bool offscreen = scale < 0.999f && !cameras.empty() && gpu_->EnsureScene(sceneW, sceneH);
    // Camera rectangles are scaled by what is really drawn to, so this stays 1 when the small
    // buffer could not be made.
    const float k = offscreen ? scale : 1.f;
    glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? gpu_->sceneFbo : 0);
    gpu_->meshes.BeginFrame(quality_);
    // The first camera that draws the world (it clears the view) places the sun's shadows.
    for (Camera* camera : cameras)
        if (camera->clearFlags != Camera::ClearFlags::Depth &&
            camera->clearFlags != Camera::ClearFlags::Nothing) {
            gpu_->meshes.DrawShadows(RenderView::For(*camera), stats_);
            break;
        }

    // glClear obeys the scissor box and the write masks, so state left by earlier drawing could
    // otherwise keep parts of the buffers from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, offscreen ? sceneW : width, offscreen ? sceneH : height);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (cameras.empty()) {
        // Nothing sees the scene: a black frame, as an engine without cameras shows.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const Color sky = RenderSettings::Current().skyColor;
    for (Camera* camera : cameras) {
        ++stats_.cameras;
        // The rectangle is a fraction of the screen: x 0.5 of 1280 pixels at scale 0.75 starts at
        // pixel 480.
        const int x = static_cast<int>(camera->rect.x * width * k),
                  y = static_cast<int>(camera->rect.y * height * k);
        const int w = std::max(1, static_cast<int>(static_cast<float>(camera->pixelWidth()) * k + 0.5f));
        const int h = std::max(1, static_cast<int>(static_cast<float>(camera->pixelHeight()) * k + 0.5f));
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        // glClear ignores the viewport, so the scissor box is what confines each clear to this
        // camera's rectangle and spares its neighbours.
        glEnable(GL_SCISSOR_TEST);
        switch (camera->clearFlags) {
            case Camera::ClearFlags::Skybox:
                glClearColor(sky.r, sky.g, sky.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            case Camera::ClearFlags::SolidColor: {
                const Color& c = camera->backgroundColor;
                glClearColor(c.r, c.g, c.b, 1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            // Keeps the colours already drawn but forgets their depth, so this camera's objects
            // cover them however far away they are.
            case Camera::ClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case Camera::ClearFlags::Nothing:
                break;
        }
        glDisable(GL_SCISSOR_TEST);
        const RenderView view = RenderView::For(*camera);
        // The last argument marks Skybox cameras, for which the clear above laid down only a flat
        // sky colour.
        gpu_->meshes.Draw(view, gpu_->textures, stats_, camera->clearFlags == Camera::ClearFlags::Skybox);
        gpu_->billboards.Draw(view, gpu_->textures, stats_);
    }

    if (offscreen) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu_->sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Only colour is copied, since GL allows linear filtering for colour alone; a blit that
        // included depth would fail with it.
        glBlitFramebuffer(0, 0, sceneW, sceneH, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glViewport(0, 0, width, height);
    // Comes after the blit, which would otherwise overwrite the UI, and uses the full window size
    // whatever the render scale.
    if (uiSource_) gpu_->ui.Draw(uiSource_(), width, height, gpu_->textures, stats_);
    gpu_->textures.EndFrame();

    // Counts the time spent issuing the frame on the CPU, from after EnsureGpu; the GPU may still
    // be working through the commands.
    stats_.cpuMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started).count();
}

}  // namespace engine
