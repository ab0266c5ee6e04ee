/*
 * Renders the menu into a real GL window and judges it by single pixels read back from the
 * framebuffer. The fixture wires a renderer, a camera and a blue home view to a Menu; each Shoot
 * then replaces the stored pixels and saves a picture, and At reads from the latest one. Colours
 * to be compared across pictures must therefore be copied out before the next Shoot.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiDrawListBuilder.h"

using namespace windowstest;

namespace {

namespace fs = std::filesystem;
// The same size as Menu gives the canvas, so pixel positions and canvas positions agree.
constexpr int kW = 1280, kH = 720;

// Where the pictures go: $SKIRMISH_SHOWCASE_DIR when set (to look at them), else a temp folder.
fs::path PictureDir() {
    const char* dir = std::getenv("SKIRMISH_SHOWCASE_DIR");
    fs::path out = dir ? fs::path(dir) : fs::temp_directory_path() / "skirmish-showcase";
    fs::create_directories(out);
    return out;
}

// Channels run from 0 to 255, so Sum, used as a rough brightness, runs from 0 to 765.
struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

class MenuOnScreen : public ::testing::Test {
protected:
    ~MenuOnScreen() override { engine::Camera::SetScreenSize(1280, 720); }
    // Needs a current GL window, so the test creates that first.
    void Build(Menu& menu) {
        engine::Camera::SetScreenSize(kW, kH);
        engine::World& world = menu.app.world();
        auto* renderer = world.AddSystem(std::make_unique<engine::Renderer>());
        renderer->SetUiSource([] { return engine::UiDrawListBuilder::Build(); });
        auto* camera = world.ActiveScene().CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
        // Black adds nothing to Sum, so a half-transparent window over it reads darker than an
        // opaque one.
        camera->backgroundColor = {0, 0, 0, 1};
        menu.Open();
        // The home view painted blue, so what covers it shows.
        auto* paint = menu.controller->mainPlane->AddComponent<engine::Image>();
        paint->color = {0.1f, 0.3f, 0.8f, 1};
    }
    void Shoot(const std::string& file) {
        pixels = engine::ReadFramebufferRgba(kW, kH);
        // Four bytes per pixel. A failed assertion here leaves only Shoot, not the calling test.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kW) * kH * 4);
        EXPECT_TRUE(engine::ReadFramebufferToPng((PictureDir() / file).string(), kW, kH));
    }
    // Valid only after a Shoot and inside the picture. Rows are counted from the top: (640, 360)
    // starts at byte (360 * 1280 + 640) * 4 = 1845760.
    Rgb At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The home view's paint is about (26, 77, 204), well within these limits.
    static bool Bluish(const Rgb& c) { return c.b > 150 && c.r < 80; }
    static bool Reddish(const Rgb& c) { return c.r > 150 && c.g < 100 && c.b < 100; }
    std::vector<uint8_t> pixels;
};

}  // namespace

// The menu as a person sees it: the home view, a main window over it, then a popup over both.
TEST_F(MenuOnScreen, WindowsCoverTheHomeViewAndPopupsCoverTheWindows) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    Menu menu;
    Build(menu);
    menu.Frames(2);
    Shoot("menu-home.png");
    EXPECT_TRUE(Bluish(At(640, 360))) << "the home view";

    menu.controller->Push(UIType::MoreGame);
    // Six frames are 0.1 s, which catches the opening animation midway.
    menu.Frames(6);
    Shoot("menu-window-opening.png");
    const Rgb opening = At(640, 360);
    const Rgb openingEdge = At(40, 360);
    menu.Seconds(1);
    Shoot("menu-window.png");
    EXPECT_FALSE(Bluish(At(640, 360))) << "the window covers the home view";
    // The margin of 30 keeps small rounding differences from passing as a change.
    EXPECT_LT(opening.Sum() + 30, At(640, 360).Sum()) << "while opening the window is still faint";
    EXPECT_LT(openingEdge.Sum() + 30, At(40, 360).Sum()) << "and small: it has not reached its edges yet";
    EXPECT_TRUE(Reddish(At(1178, 42))) << "its close button, top right";
    const Rgb windowBeside = At(100, 360);

    menu.controller->HttpPush(UIType::FreeRewardPlane);
    menu.Seconds(1);
    Shoot("menu-window-popup.png");
    EXPECT_TRUE(Reddish(At(912, 172))) << "the popup's cancel button";
    EXPECT_LT(At(100, 360).Sum(), windowBeside.Sum()) << "the window dimmed behind the popup";
    EXPECT_FALSE(Reddish(At(1178, 42))) << "the window's close button is dimmed too";

    // Popups and windows have separate stacks, so each needs its own pop.
    menu.controller->HttpPop();
    menu.controller->Pop();
    menu.Seconds(1);
    Shoot("menu-closed.png");
    EXPECT_TRUE(Bluish(At(640, 360))) << "home again";
}
