/*
 * Draws small scenes in a real window and compares pixels read back from the framebuffer with what
 * the scene should look like. RenderScene bundles a world, renderer, camera and sun; a test adds
 * objects, calls Frame to step and capture, then looks up pixels by world or screen position. UI
 * tests feed the renderer a draw list instead, and one test runs with no window at all. The window
 * must be declared before the scene or world, since locals are destroyed in reverse order and the
 * renderer has to go while its context still exists.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "GlTestWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Decal.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SpriteLibrary.h"

using namespace engine;

namespace {

// Channels are 0 to 255 but held as int, so tests can subtract and multiply them without wrapping.
struct Rgb {
    int r, g, b;
};

// A world with a renderer, a main camera at (0, 2, -6) looking at (0, 0.5, 0) that clears to a
// dark blue, and a sun from above-left-behind the camera.
class RenderScene {
public:
    explicit RenderScene(int w, int h) : width(w), height(h) {
        renderer = world.AddSystem(std::make_unique<Renderer>());
        GameObject* cam = world.ActiveScene().CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 2, -6});
        cam->transform().LookAt({0, 0.5f, 0});
        camera = cam->AddComponent<Camera>();
        camera->clearFlags = Camera::ClearFlags::SolidColor;
        // Comes back as about (26, 26, 77), since 0.1 * 255 = 25.5 and 0.3 * 255 = 76.5; tests
        // compare the empty background with these numbers.
        camera->backgroundColor = {0.1f, 0.1f, 0.3f, 1};
        GameObject* sun = world.ActiveScene().CreateGameObject("Sun");
        sun->transform().SetEulerAngles({50, -30, 0});
        light = sun->AddComponent<Light>();
        light->color = {1, 1, 1, 1};
    }

    // `at` is the centre, so a unit box at y 0.5 stands on the floor plane. The renderer is
    // returned so that a test can still change its material or flags before the next frame.
    MeshRenderer* Box(const Vector3& at, const Vector3& size, const Color& color) {
        GameObject* go = world.ActiveScene().CreateGameObject("Box");
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->SetShape(MeshRenderer::Shape::Box, size);
        r->material.color = color;
        return r;
    }

    // Must run before any pixel is looked up, because `pixels` starts empty. It replaces the
    // previous capture, so a test that compares two frames keeps the Rgb values of the first.
    void Frame() {
        world.Step(1.f / 60);
        pixels = ReadFramebufferRgba(width, height);
    }

    // Pixel at a screen point (origin bottom-left, as the camera reports it).
    Rgb At(float sx, float sy) const {
        // Points off the screen read the nearest edge pixel instead of running past the buffer.
        int x = std::clamp(static_cast<int>(sx), 0, width - 1);
        // The capture starts with the top row, while screen y counts from the bottom: in a window
        // 240 high, sy 3 is row 236. AtUi flips its y beforehand, so the two flips cancel.
        int y = std::clamp(height - 1 - static_cast<int>(sy), 0, height - 1);
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Uses the camera as it stands now, so it must not have moved since the capture. The pixel
    // shows whatever is frontmost along that line, which need not be the point itself.
    Rgb AtWorld(const Vector3& p) const {
        Vector3 s = camera->WorldToScreenPoint(p);
        return At(s.x, s.y);
    }
    // Pixel at a UI point (origin top-left).
    Rgb AtUi(int x, int y) const { return At(static_cast<float>(x), static_cast<float>(height - 1 - y)); }

    // Spread of r + g + b over the frame: the mean of the squares minus the square of the mean. A
    // single-coloured frame gives 0; half the pixels at 0 and half at 30 give 450 - 225 = 225.
    double Variance() const {
        double sum = 0, sum2 = 0;
        const size_t n = pixels.size() / 4;
        for (size_t i = 0; i < n; ++i) {
            double l = pixels[i * 4] + pixels[i * 4 + 1] + pixels[i * 4 + 2];
            sum += l, sum2 += l * l;
        }
        return sum2 / n - (sum / n) * (sum / n);
    }

    int width, height;
    World world;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;
    Light* light = nullptr;
    std::vector<uint8_t> pixels;
};

constexpr int kW = 320, kH = 240;

// The channels are compared one by one and the tolerance is inclusive, so a difference of exactly
// `tolerance` still matches.
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace

TEST(RenderWindow, LitBoxAppearsWhereTheCameraProjectsIt) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    RenderScene s(window->width(), window->height());
    s.Box({0, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    s.Frame();
    ASSERT_TRUE(s.renderer->Stats().drew);
    EXPECT_GT(s.Variance(), 200) << "the frame is blank";
    // The box's centre is inside it; the line of sight meets the front face first, at a height of
    // about 0.63.
    Rgb centre = s.AtWorld({0, 0.5f, 0});
    EXPECT_GT(centre.r, 100);
    EXPECT_GT(centre.r, 3 * centre.g);
    EXPECT_GT(centre.r, 3 * centre.b);
    EXPECT_TRUE(Near(s.At(3, 3), {26, 26, 77}, 3)) << "background is the camera colour";
    // The sun is higher than it is frontal: the top face is brighter than the front face.
    Rgb top = s.AtWorld({0, 1, 0.1f});
    // With the sun pitched 50 degrees and turned 30, the top gets sin 50 = 0.77 of its light and
    // the front cos 50 * cos 30 = 0.56.
    Rgb front = s.AtWorld({0, 0.3f, -0.5f});
    EXPECT_GT(top.r, front.r + 15) << top.r << " vs " << front.r;
    EXPECT_EQ(s.renderer->Stats().meshesDrawn, 1);
    EXPECT_EQ(s.renderer->Stats().triangles, 12);
}

TEST(RenderWindow, FogPullsFarSurfacesToTheFogColour) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    RenderScene s(window->width(), window->height());
    auto* settings = s.world.ActiveScene().CreateGameObject("Look")->AddComponent<RenderSettings>();
    settings->values.fog = true;
    settings->values.fogColor = {0, 1, 0, 1};
    settings->values.fogStartDistance = 10;
    settings->values.fogEndDistance = 40;
    s.Box({0, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    s.Box({0, 2, 80}, {20, 20, 1}, {0.9f, 0.1f, 0.1f, 1});
    // Unlit, so fog is the only thing that can change its pure red.
    s.Box({0, 0.5f, 20}, {4, 4, 0.2f}, {1, 0, 0, 1})->material.unlit = true;
    s.Frame();
    Rgb nearBox = s.AtWorld({0, 0.5f, 0});
    // The wall is far past the fog end at 40, so none of its red may be left. The line of sight to
    // this point passes above the middle box, which would otherwise hide the wall.
    Rgb farWall = s.AtWorld({6, 6, 79.4f});
    EXPECT_GT(nearBox.r, 3 * nearBox.g) << "within the fog start nothing changes";
    EXPECT_TRUE(Near(farWall, {0, 255, 0}, 2)) << farWall.r << "," << farWall.g << "," << farWall.b;
    // Halfway into the fog the screen matches the fog the settings describe.
    const Vector3 mid(1.5f, 1.5f, 19.9f);
    // Fog is measured along the view direction, not as straight distance. The depth here is about
    // 25.2, between the start at 10 and the end at 40.
    const float depth = glm::dot(mid - s.camera->transform().GetPosition(), s.camera->transform().Forward());
    const float f = settings->values.FogFactor(depth);
    // Keeps the comparison meaningful: near 0 or 1 the formula would match even if the blend were
    // wrong.
    ASSERT_GT(f, 0.2f);
    ASSERT_LT(f, 0.8f);
    Rgb half = s.AtWorld(mid);
    // The factor is the share of the surface's own colour that remains, so red falls to 255 * f
    // and the green fog fills the rest.
    EXPECT_NEAR(half.r, 255 * f, 3);
    EXPECT_NEAR(half.g, 255 * (1 - f), 3);
}

TEST(RenderWindow, ThousandsOfBoxesAreCulledAndDrawnInOneInstancedCall) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    RenderScene s(window->width(), window->height());
    // A wall of 40 columns and 25 rows in front of the camera. Same shape, size and colour
    // throughout, which lets them share one batch.
    for (int i = 0; i < 1000; ++i)
        s.Box({(i % 40) * 0.2f - 4, (i / 40) * 0.2f, 10}, {0.1f, 0.1f, 0.1f}, {0.5f, 0.5f, 0.5f, 1});
    // At z -30 these are behind the camera at z -6. Twenty boxes share each of the 30 places, and
    // each one still counts as culled.
    for (int i = 0; i < 600; ++i)
        s.Box({(i % 30) * 1.f - 15, 0, -30}, {0.3f, 0.3f, 0.3f}, {0.5f, 0.5f, 0.5f, 1});
    s.Frame();
    const FrameStats& st = s.renderer->Stats();
    EXPECT_EQ(st.meshesCulled, 600) << "boxes behind the camera are not drawn";
    EXPECT_EQ(st.meshesDrawn, 1000);
    EXPECT_EQ(st.drawCalls, 1);
    EXPECT_EQ(st.triangles, 12 * st.meshesDrawn);
}

TEST(RenderWindow, TransparentSurfacesBlendOverWhatIsBehind) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    RenderScene s(window->width(), window->height());
    // With the sun off and both materials unlit, the pixel depends on blending alone.
    s.light->SetEnabled(false);
    auto* back = s.Box({0, 0.5f, 2}, {3, 3, 0.2f}, {1, 0, 0, 1});
    back->material.unlit = true;
    auto* glass = s.Box({0, 0.5f, 0}, {1, 1, 0.2f}, {0, 0, 1, 0.5f});
    glass->material.unlit = true;
    s.Frame();
    Rgb through = s.AtWorld({0, 0.5f, -0.1f});
    // Half of blue over half of red: 0.5 * 255 = 127.5 in both channels.
    EXPECT_NEAR(through.r, 128, 4);
    EXPECT_NEAR(through.b, 128, 4);
    // Past the glass, which reaches x 0.5, but still on the red wall, which reaches 1.5.
    Rgb beside = s.AtWorld({1.2f, 0.5f, 1.9f});
    EXPECT_TRUE(Near(beside, {255, 0, 0}, 2));
}

TEST(RenderWindow, ParticlesTracersAndDecalsShowAndFade) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    RenderScene s(window->width(), window->height());
    // A fixed seed makes the particles the same on every run.
    Random::InitState(3);
    auto* wall = s.Box({0, 0.5f, 3}, {8, 6, 0.2f}, {0.5f, 0.5f, 0.5f, 1});
    wall->material.unlit = true;

    GameObject* fx = s.world.ActiveScene().CreateGameObject("Flash");
    // Kept inactive while the fields are set, so that the burst starts with these values and not
    // the defaults.
    fx->SetActive(false);
    fx->transform().SetPosition({-1.5f, 0.5f, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->burstCount = 40;
    // Without speed the particles stay stacked at the sample point, where their added light is
    // strongest.
    ps->startSpeed = 0;
    ps->startLifetime = 0.1f;
    ps->startSize = ps->endSize = 0.6f;
    ps->startColor = ps->endColor = {1, 1, 0, 1};
    ps->additive = true;
    fx->SetActive(true);

    GameObject* tracer = s.world.ActiveScene().CreateGameObject("Tracer");
    auto* line = tracer->AddComponent<LineRenderer>();
    line->SetPositions({-3, 2.2f, 1}, {3, 2.2f, 1});
    line->startWidth = line->endWidth = 0.2f;
    line->startColor = line->endColor = {0, 1, 1, 1};
    // Plain blending lets the cyan cover the grey wall, so red must drop; additive light could
    // only raise it.
    line->additive = false;
    line->fadeTime = 0.2f;

    GameObject* mark = s.world.ActiveScene().CreateGameObject("Mark");
    // Exactly on the wall's front face, 3 - 0.1, with its forward pointing back towards the
    // camera.
    mark->transform().SetPosition({1.5f, 0.5f, 2.9f});
    mark->transform().SetForward({0, 0, -1});
    auto* decal = mark->AddComponent<Decal>();
    decal->size = {0.8f, 0.8f};
    decal->color = {1, 0, 1, 1};
    decal->sprite = "test/solid";
    // A single white pixel, so the decal shows its own colour unchanged. It is registered before
    // the first frame needs it.
    s.renderer->Sprites().RegisterProcedural("test/solid", 1, 1, {255, 255, 255, 255});

    s.Frame();
    // Bare wall away from the effects. The wall is unlit and equally grey all over, so this one
    // sample serves as the reference for the other spots.
    const Rgb grey = s.AtWorld({0, -1.5f, 2.9f});
    Rgb flash = s.AtWorld({-1.5f, 0.5f, 0});
    EXPECT_GT(flash.r, grey.r + 60);
    EXPECT_GT(flash.g, grey.g + 60);
    EXPECT_LT(flash.b, grey.b + 10) << "additive yellow adds no blue";
    Rgb tracerMid = s.AtWorld({0, 2.2f, 1});
    EXPECT_GT(tracerMid.g, 180);
    EXPECT_LT(tracerMid.r, 100);
    EXPECT_TRUE(Near(s.AtWorld({1.5f, 0.5f, 2.9f}), {255, 0, 255}, 3));
    EXPECT_EQ(s.renderer->Stats().decals, 1);
    EXPECT_EQ(s.renderer->Stats().lines, 1);
    EXPECT_GT(s.renderer->Stats().particles, 0);

    // These 20 steps and the one in Frame make 21 / 60 = 0.35 s, longer than the 0.1 s particles
    // and the 0.2 s tracer live.
    for (int i = 0; i < 20; ++i) s.world.Step(1.f / 60);
    s.Frame();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(Near(s.AtWorld({-1.5f, 0.5f, 0}), grey, 3)) << "the flash is over";
    EXPECT_TRUE(Near(s.AtWorld({0, 2.2f, 1}), grey, 3)) << "the tracer faded";
}

TEST(RenderWindow, UiTextRendersCjkAndPortugueseGlyphs) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    World world;
    auto* renderer = world.AddSystem(std::make_unique<Renderer>());
    ASSERT_TRUE(renderer->Fonts().Available()) << renderer->Fonts().Error();
    // Finding the name at position 0 is a prefix test, so any regional variant of the CJK family
    // passes.
    EXPECT_EQ(renderer->Fonts().FamilyFor(U'中').rfind("Noto Sans CJK", 0), 0u);
    EXPECT_EQ(renderer->Fonts().FamilyFor(U'テ').rfind("Noto Sans CJK", 0), 0u);
    EXPECT_EQ(renderer->Fonts().FamilyFor(U'ç'), "Noto Sans");
    const UiRect cjkRect{10, 10, 300, 50}, ptRect{10, 80, 300, 50};
    // The renderer calls this during Step, so the rects and the window it captures by reference
    // must still exist then.
    renderer->SetUiSource([&] {
        UiDrawList list;
        list.screenWidth = window->width();
        list.screenHeight = window->height();
        UiDrawCommand cjk;
        cjk.kind = UiDrawCommand::Kind::Text;
        cjk.rect = cjkRect;
        cjk.text = "中文テスト";
        cjk.fontSize = 32;
        cjk.align = UiTextAlign::MiddleCenter;
        list.commands.push_back(cjk);
        // Starts as a copy to keep the size and alignment; only the rect, text and colour change.
        UiDrawCommand pt = cjk;
        pt.rect = ptRect;
        pt.text = "ação";
        pt.color = {1, 1, 0, 1};
        list.commands.push_back(pt);
        return list;
    });
    world.Step(1.f / 60);
    auto px = ReadFramebufferRgba(window->width(), window->height());
    auto inkIn = [&](const UiRect& r) {
        int n = 0;
        // UI rows run from the top like the captured ones, so no flip is needed. Red above 128
        // counts as ink, which works for the yellow text too, as its red is full.
        for (int y = static_cast<int>(r.y); y < r.y + r.height; ++y)
            for (int x = static_cast<int>(r.x); x < r.x + r.width; ++x)
                n += px[(static_cast<size_t>(y) * window->width() + x) * 4] > 128;
        return n;
    };
    EXPECT_GT(inkIn(cjkRect), 5 * 60) << "five CJK glyphs leave ink";
    EXPECT_GT(inkIn(ptRect), 4 * 30) << "ação leaves ink";
    EXPECT_EQ(inkIn({0, 150, static_cast<float>(window->width()), 90}), 0)
        << "nothing drawn outside the texts";
    // Centred: the ink's extent is centred on the rect, across and down.
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 310; ++x)
            if (px[(static_cast<size_t>(y) * window->width() + x) * 4] > 128)
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                maxY = std::max(maxY, y);
    // maxX stays -1 when no ink was found, and the extents below would then mean nothing.
    ASSERT_GE(maxX, 0);
    // The rect spans x 10 to 310 and y 10 to 60, so its middle is (160, 35). The tolerance leaves
    // room for uneven glyph shapes.
    EXPECT_NEAR((minX + maxX) / 2.0, 160, 4);
    EXPECT_NEAR((minY + maxY) / 2.0, 35, 5);
    EXPECT_EQ(renderer->Stats().uiCommands, 2);
}

TEST(RenderWindow, UiImagesFillClipAndBlend) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    World world;
    auto* renderer = world.AddSystem(std::make_unique<Renderer>());
    renderer->SetUiSource([&] {
        UiDrawList list;
        UiDrawCommand radial;
        radial.rect = {0, 0, 100, 100};
        radial.color = {0, 1, 0, 1};
        radial.fill = UiFillMethod::Radial360;
        // A quarter turn, which the checks below expect in the top-right corner of the square.
        radial.fillAmount = 0.25f;
        list.commands.push_back(radial);
        UiDrawCommand clipped;
        clipped.rect = {150, 0, 100, 100};
        // The clip ends at x 200, halfway across the rect: 175 is drawn and 225 is not.
        clipped.clip = {150, 0, 50, 100};
        clipped.color = {1, 0, 0, 1};
        list.commands.push_back(clipped);
        UiDrawCommand veil;
        veil.rect = {0, 120, 100, 100};
        veil.color = {1, 1, 1, 0.5f};
        list.commands.push_back(veil);
        return list;
    });
    world.Step(1.f / 60);
    // Serves only for its pixel lookup. Its Frame is never called, so the capture on the next line
    // still holds the UI drawn by the other world.
    RenderScene probe(window->width(), window->height());
    probe.pixels = ReadFramebufferRgba(window->width(), window->height());
    EXPECT_TRUE(Near(probe.AtUi(80, 20), {0, 255, 0}, 1)) << "top-right quarter filled";
    EXPECT_TRUE(Near(probe.AtUi(20, 80), {0, 0, 0}, 1)) << "bottom-left quarter empty";
    EXPECT_TRUE(Near(probe.AtUi(20, 20), {0, 0, 0}, 1)) << "top-left quarter empty";
    EXPECT_TRUE(Near(probe.AtUi(175, 50), {255, 0, 0}, 1));
    EXPECT_TRUE(Near(probe.AtUi(225, 50), {0, 0, 0}, 1)) << "clipped away";
    EXPECT_TRUE(Near(probe.AtUi(50, 170), {128, 128, 128}, 2)) << "half alpha over black";
}

TEST(RenderWindow, ScreenshotWritesTheFrameAsPng) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    RenderScene s(window->width(), window->height());
    s.Box({0, 0.5f, 0}, {1, 1, 1}, {0.2f, 0.8f, 0.2f, 1});
    s.Frame();
    // The process id in the name keeps test runs side by side from overwriting each other's file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("render-shot-" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(ReadFramebufferToPng(path, window->width(), window->height()));
    int w = 0, h = 0, n = 0;
    // Asking for four channels gives RGBA whatever the file holds, matching the layout of
    // `pixels`. PNG loses nothing, so the bytes can be compared exactly.
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, window->width());
    EXPECT_EQ(h, window->height());
    EXPECT_TRUE(std::equal(s.pixels.begin(), s.pixels.end(), png));
    stbi_image_free(png);
    std::remove(path.c_str());
}

// Opens no window and counts on no context being current. After a window test in the same process
// that holds because the GlTestWindow destructor unbinds its own.
TEST(RenderHeadless, DrawsNothingWithoutAContextButTheCameraMathWorks) {
    World world;
    auto* renderer = world.AddSystem(std::make_unique<Renderer>());
    GameObject* cam = world.ActiveScene().CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    world.ActiveScene().CreateGameObject("Box")->AddComponent<MeshRenderer>();
    world.Step(1.f / 60);
    EXPECT_FALSE(renderer->Stats().drew);
    EXPECT_EQ(renderer->Stats().drawCalls, 0);
    ASSERT_NE(Camera::main(), nullptr);
    // The camera is left at the origin looking along +z, so a point straight ahead falls in the
    // middle of the view.
    EXPECT_NEAR(Camera::main()->WorldToViewportPoint({0, 0, 5}).x, 0.5f, 1e-6f);
    EXPECT_FALSE(ReadFramebufferToPng("/tmp/never-written.png", 8, 8));
    EXPECT_FALSE(std::filesystem::exists("/tmp/never-written.png"));
}

// The sun's shadow map: a pillar darkens the floor on its far side from the sun, whether it is
// part of the map (kept between frames) or a moving thing (drawn each frame), and only while
// shadows are on; with light per pixel and, for slow machines, per corner.
TEST(RenderWindow, ThingsCastTheSunsShadowWhileShadowsAreOn) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    for (int run = 0; run < 4; ++run) {
        // The four runs cover all pairs: 0 and 2 use a still pillar, 0 and 1 light per pixel. A
        // new scene per run keeps shadows from carrying over.
        const bool still = run % 2 == 0, pixel = run < 2;
        const std::string what =
            std::string(still ? "map" : "moving") + (pixel ? ", per pixel" : ", per corner");
        RenderScene s(window->width(), window->height());
        RenderQuality on;
        on.pixelLighting = pixel;
        s.renderer->SetQuality(on);
        s.light->transform().SetEulerAngles({50, 30, 0});
        s.camera->transform().SetPosition({0, 8, -8});
        s.camera->transform().LookAt({0, 0, 1});
        s.Box({0, -0.5f, 0}, {20, 1, 20}, {0.8f, 0.8f, 0.8f, 1})->isStatic = true;
        s.Box({0, 2, 0}, {1, 4, 1}, {0.8f, 0.8f, 0.8f, 1})->isStatic = still;
        s.Frame();
        // The sun comes from the south-west, so the shade lies north-east of the pillar; the
        // same spot mirrored to the west is in the sun.
        const Vector3 shade(0.84f, 0, 1.45f), sun(-0.84f, 0, 1.45f);
        EXPECT_LT(s.AtWorld(shade).r + 40, s.AtWorld(sun).r) << what;
        // Switches the same scene to no shadows, so a difference that remained could not come from
        // the shadow map.
        RenderQuality off = on;
        off.shadows = RenderQuality::Shadows::Off;
        s.renderer->SetQuality(off);
        s.Frame();
        EXPECT_NEAR(s.AtWorld(shade).r, s.AtWorld(sun).r, 3) << "no shadows when off: " << what;
    }
}

// The slow machines' tier shows a sunlit floor and the side of a box as the full one does.
TEST(RenderWindow, LightPerCornerLooksLikeLightPerPixel) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    RenderScene s(window->width(), window->height());
    s.light->transform().SetEulerAngles({50, 30, 0});
    s.camera->transform().SetPosition({0, 6, -8});
    s.camera->transform().LookAt({0, 0, 1});
    s.Box({0, -0.5f, 0}, {20, 1, 20}, {0.8f, 0.8f, 0.8f, 1});
    s.Box({0, 1, 0}, {2, 2, 2}, {0.2f, 0.6f, 0.9f, 1});
    // The side point lies just in front of the box face at z -1, where the camera sees it.
    const Vector3 floor(-3, 0, -2), side(0, 1, -1.01f);
    s.Frame();
    // Saved before the quality changes, because the next Frame overwrites the capture.
    const Rgb floorPixel = s.AtWorld(floor), sidePixel = s.AtWorld(side);
    RenderQuality corner;
    corner.pixelLighting = false;
    s.renderer->SetQuality(corner);
    s.Frame();
    EXPECT_TRUE(Near(s.AtWorld(floor), floorPixel, 8)) << "the floor";
    EXPECT_TRUE(Near(s.AtWorld(side), sidePixel, 8)) << "the box's side";
}

// Lamps light what is near them and nothing beyond their range, in both lighting tiers; each of
// two small boxes, only one lamp's reach, gets its own lamp's colour.
TEST(RenderWindow, APointLightLightsWithinItsRange) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    for (bool pixel : {true, false}) {
        SCOPED_TRACE(pixel ? "per pixel" : "per corner");
        RenderScene s(window->width(), window->height());
        RenderQuality q;
        q.pixelLighting = pixel;
        s.renderer->SetQuality(q);
        s.light->SetEnabled(false);
        s.camera->transform().SetPosition({0, 8, -8});
        s.camera->transform().LookAt({0, 0, 1});
        s.Box({0, -0.5f, 0}, {20, 1, 20}, {0.8f, 0.8f, 0.8f, 1});
        s.Box({-3, 0.25f, 0}, {1, 0.5f, 1}, {0.8f, 0.8f, 0.8f, 1});
        s.Box({4, 0.25f, 0}, {1, 0.5f, 1}, {0.8f, 0.8f, 0.8f, 1});
        s.Frame();
        const Vector3 onLeft(-3, 0.5f, 0), onRight(4, 0.5f, 0), between(0.5f, 0, 3);
        // The box top before any lamp exists. It also serves for `between`, since the floor has
        // the same colour and faces up too.
        const Rgb dark = s.AtWorld(onLeft);
        auto addLamp = [&](const Vector3& at, const Color& color) {
            GameObject* lamp = s.world.ActiveScene().CreateGameObject("Lamp");
            lamp->transform().SetPosition(at);
            auto* l = lamp->AddComponent<Light>();
            l->type = Light::Type::Point;
            l->color = color;
            l->range = 2.5f;
        };
        // The lamps hang 1.5 above the box tops, inside their range of 2.5. The point between them
        // is about 5 away from both.
        addLamp({-3, 2, 0}, {1, 0.8f, 0.5f, 1});
        addLamp({4, 2, 0}, {0.4f, 0.7f, 1, 1});
        s.Frame();
        const Rgb left = s.AtWorld(onLeft), right = s.AtWorld(onRight);
        EXPECT_GT(left.r, dark.r + 60);
        EXPECT_GT(left.r, left.b + 20) << "in the warm lamp's colour";
        EXPECT_GT(right.b, dark.b + 60);
        EXPECT_GT(right.b, right.r + 20) << "in the cold lamp's colour";
        EXPECT_NEAR(s.AtWorld(between).r, dark.r, 3) << "beyond both lamps' range";
        // The sun is disabled and both lamps are point lights, so there is no main light to
        // report.
        EXPECT_EQ(Light::Main(), nullptr) << "a lamp is not the sun";
    }
}

// Below full scale the world is drawn smaller and stretched, with the same picture.
TEST(RenderWindow, AHalfRenderScaleShowsTheSameScene) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    RenderScene s(window->width(), window->height());
    s.Box({0, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});
    s.Frame();
    const Rgb full = s.AtWorld({0, 0.5f, 0});
    RenderQuality half;
    // Lower than allowed on purpose: the renderer has to draw at the minimum scale, not at 0.3.
    half.renderScale = 0.3f;
    EXPECT_FLOAT_EQ(half.ClampedScale(), RenderQuality::kMinRenderScale);
    s.renderer->SetQuality(half);
    s.Frame();
    const Rgb scaled = s.AtWorld({0, 0.5f, 0});
    EXPECT_NEAR(scaled.r, full.r, 6);
    EXPECT_TRUE(Near(s.At(3, 3), {26, 26, 77}, 3)) << "the background fills the window";
}

// A camera that shows the sky gets a gradient, paler at the horizon than overhead.
TEST(RenderWindow, TheSkyFadesFromOverheadToTheHorizon) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    RenderScene s(window->width(), window->height());
    s.camera->clearFlags = Camera::ClearFlags::Skybox;
    s.camera->transform().SetPosition({0, 1, 0});
    // A negative pitch tilts the view up, so the top row looks higher into the sky than the bottom
    // row.
    s.camera->transform().SetEulerAngles({-20, 0, 0});
    auto* settings = s.world.ActiveScene().CreateGameObject("Look")->AddComponent<RenderSettings>();
    settings->values.skyColor = {0.1f, 0.2f, 0.6f, 1};
    settings->values.hasSkyHorizon = true;
    settings->values.skyHorizon = {0.9f, 0.9f, 0.9f, 1};
    s.Frame();
    // Sampled two pixels inside the edges. Red rises from 0.1 overhead to 0.9 at the horizon, so
    // it shows the gradient best.
    const Rgb top = s.At(kW / 2.f, kH - 2.f), low = s.At(kW / 2.f, 2);
    EXPECT_GT(low.r, top.r + 40) << low.r << " vs " << top.r;
    EXPECT_GT(top.b, top.r);
}
