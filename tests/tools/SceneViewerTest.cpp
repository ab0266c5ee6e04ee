/*
 * Checks the scene viewer from two sides. Inside the process, scenes are opened with
 * OpenSceneViewer: each map in kMaps is rendered into a GL window and its pixels are measured, and
 * a further test looks at which camera the viewer picks and whether it gets a FlyCamera. From
 * outside, the built program is run through a shell and judged by its exit status and printed
 * text.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestWindow.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/scenes/FlyCamera.h"
#include "engine/scenes/SceneFixture.h"
#include "match/MapInfo.h"
#include "tools/SceneViewer.h"

using namespace engine;

namespace {

const std::vector<std::string> kMaps = {"Demo 1", "Demo 2", "Demo 3", "Demo 10"};

struct Frame {
    double variance = 0;
    // Share of pixels that are not the sky's clear colour.
    double scenery = 0;
};

// Reduces an RGBA frame to two numbers; alpha is ignored. The buffer must hold at least one pixel,
// because both results divide by the pixel count.
Frame Measure(const std::vector<uint8_t>& rgba, const Color& sky) {
    Frame f;
    const size_t n = rgba.size() / 4;
    double sum = 0, sum2 = 0;
    size_t notSky = 0;
    // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5, so 128.
    auto byte = [](float c) { return static_cast<int>(c * 255 + 0.5f); };
    int sr = byte(sky.r), sg = byte(sky.g), sb = byte(sky.b);
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &rgba[i * 4];
        // Brightness is the plain sum of the channels, 0 to 765, and the variance is on that
        // scale: a frame half at 300 and half at 330 has variance 225.
        double l = p[0] + p[1] + p[2];
        sum += l, sum2 += l * l;
        // The tolerance covers the three channels together: a pixel off by 4 in each adds up to 12
        // and still counts as sky.
        if (std::abs(p[0] - sr) + std::abs(p[1] - sg) + std::abs(p[2] - sb) > 12) ++notSky;
    }
    f.variance =
        sum2 / static_cast<double>(n) - (sum / static_cast<double>(n)) * (sum / static_cast<double>(n));
    f.scenery = static_cast<double>(notSky) / static_cast<double>(n);
    return f;
}

class SceneWindowTest : public SceneFixture {
protected:
    // The screen size is static and would leak into later tests; a destructor puts it back even
    // when an ASSERT leaves the body early.
    ~SceneWindowTest() override { Camera::SetScreenSize(1280, 720); }
};

}  // namespace

TEST_F(SceneWindowTest, EveryMapDrawsAPlaceFromItsFirstSpawnPoint) {
    OPEN_GL_WINDOW_OR_SKIP(window, 480, 270);
    Camera::SetScreenSize(window->width(), window->height());
    auto* renderer = world.AddSystem(std::make_unique<Renderer>());
    for (const std::string& name : kMaps) {
        SCOPED_TRACE(name);
        Camera* camera = OpenSceneViewer(name, false);
        ASSERT_NE(camera, nullptr);
        Transform* spawn = MapInfo::Current()->FirstSpawnPoint();
        EXPECT_NEAR(glm::distance(camera->transform().GetPosition(), spawn->GetPosition()), 1.6f, 1e-3f)
            << "at eye height on the spawn point";
        // The frames must run before the statistics and pixels are read, and the pixels are read
        // before Swap, after which the back buffer's content is undefined.
        Frames(2);
        ASSERT_TRUE(renderer->Stats().drew);
        Frame f = Measure(ReadFramebufferRgba(window->width(), window->height()),
                          RenderSettings::Current().skyColor);
        EXPECT_GT(f.variance, 150) << "the frame is flat";
        EXPECT_GT(f.scenery, 0.4) << "the view is mostly sky";
        window->Swap();
    }
    // The renderer belongs to the fixture's world and outlives this body, so its GPU objects are
    // released while the window is still open.
    renderer->ReleaseGpu();
}

TEST_F(SceneFixture, TheViewerUsesTheScenesOwnCameraAndCanFly) {
    Camera* menu = OpenSceneViewer("Start", true);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->gameObject().name, "Main Camera");
    EXPECT_NE(menu->gameObject().GetComponent<FlyCamera>(), nullptr);

    Camera* map = OpenSceneViewer("Demo 2", false);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->gameObject().name, "Viewer Camera") << "a map brings no camera of its own";
    EXPECT_EQ(map->gameObject().GetComponent<FlyCamera>(), nullptr);
    EXPECT_EQ(Camera::main(), map);
}

namespace {

struct ProgramRun {
    // Stays -1 when the pipe can't be opened, a value no exit code can take.
    int status = -1;
    std::string output;
};

// Both display variables are removed so the program finds no desktop session. `args` reaches the
// shell as it is, so names with spaces need their own quotes.
ProgramRun Skirmish(const std::string& args) {
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy '" SKIRMISH_BINARY
                      "' --data-dir '" +
                      ::testing::TempDir() + "/viewer-data' " + args + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.output.append(buf.data(), n);
    int raw = pclose(pipe);
    // A program ended by a signal has no exit code and is reported as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

}  // namespace

TEST(SceneViewerProgram, OpensASceneByNameAndRefusesOneThatDoesNotExist) {
    ProgramRun ok = Skirmish("--headless --scene 'Demo 10' --frames 3");
    EXPECT_EQ(ok.status, 0) << ok.output;
    EXPECT_NE(ok.output.find("viewing scene 'Demo 10' from 'Viewer Camera'"), std::string::npos) << ok.output;

    ProgramRun missing = Skirmish("--headless --scene 'Demo 99' --frames 3");
    // A missing scene exits with 1, while a wrong combination of options, as in the run below,
    // exits with 2.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("scenes/Demo 99.json: there is no scene named 'Demo 99'"),
              std::string::npos)
        << missing.output;

    ProgramRun fly = Skirmish("--headless --fly");
    EXPECT_EQ(fly.status, 2);
    EXPECT_NE(fly.output.find("--fly needs --scene NAME"), std::string::npos) << fly.output;
}
