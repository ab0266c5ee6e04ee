/*
 * Renders the menu through the real renderer into an OpenGL window, saves pictures and checks a
 * few pixel colours. The window must exist before Build, which adds the renderer and camera to the
 * fixture's world and opens the menu. Shoot then copies the framebuffer into a shared buffer, and
 * At reads colours from that copy, so a colour belongs to the latest shot and not to the current
 * frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "MainMenuFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "match/GameQuitPanel.h"

using menutest::MainMenu;

namespace {

namespace fs = std::filesystem;
constexpr int kW = 1280, kH = 720;

// Where the pictures go: $SKIRMISH_SHOWCASE_DIR when set (to look at them), else a temp folder.
fs::path PictureDir() {
    const char* dir = std::getenv("SKIRMISH_SHOWCASE_DIR");
    fs::path out = dir ? fs::path(dir) : fs::temp_directory_path() / "skirmish-showcase";
    fs::create_directories(out);
    return out;
}

struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

class MainMenuOnScreen : public ::testing::Test {
protected:
    // The screen size outlives the test, so it is put back for the next one.
    ~MainMenuOnScreen() override { engine::Camera::SetScreenSize(1280, 720); }
    void Build() {
        engine::Camera::SetScreenSize(kW, kH);
        auto* renderer = m.world().AddSystem(std::make_unique<engine::Renderer>());
        // Rebuilds the draw list on request, so windows opened later appear too.
        renderer->SetUiSource([] { return engine::UiDrawListBuilder::Build(); });
        auto* camera =
            m.world().ActiveScene().CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
        camera->backgroundColor = {0.25f, 0.27f, 0.3f, 1};
        m.StartServices();
        engine::SettingsStore::Current().SetString(MapChoosePlane::kDay1BonusKey, "true");
        m.profile().SetPlayerMoney(12500);
        m.OpenAndSettle();
    }
    void Shoot(const std::string& file) {
        pixels = engine::ReadFramebufferRgba(kW, kH);
        // At indexes this buffer as four bytes per pixel: 1280 * 720 * 4 = 3686400.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kW) * kH * 4);
        EXPECT_TRUE(engine::ReadFramebufferToPng((PictureDir() / file).string(), kW, kH));
    }
    // Samples one pixel, halfway across the widget and a quarter of its height from the rect's y.
    // Needs a Shoot first and a widget that lies on the screen.
    Rgb At(engine::GameObject& g) const {
        const engine::UiRect r = g.GetComponent<engine::RectTransform>()->GetScreenRect();
        const int x = static_cast<int>(r.x + r.width / 2), y = static_cast<int>(r.y + r.height * 0.25f);
        // Rows are kW pixels long: x 640, y 100 gives (100 * 1280 + 640) * 4 = 514560.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }
    MainMenu m;
    std::vector<uint8_t> pixels;
};

// The home view as a person sees it, and the quit question over it.
TEST_F(MainMenuOnScreen, TheHomeViewAndTheQuitQuestion) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    Build();
    m.Frames(2);
    Shoot("main-menu.png");
    const Rgb battle = At(m.Widget(MapChoosePlane::kMapBtn));
    EXPECT_GT(battle.r, 200) << "the battle button is orange";
    EXPECT_LT(battle.b, 120);
    // Kept by value, so it survives the second Shoot, which replaces the pixels, and can be
    // compared at the end.
    const Rgb shop = At(m.Widget(MapChoosePlane::kShopBtn));
    EXPECT_GT(shop.b, shop.r) << "a side button is dark blue";

    m.Tap(MapChoosePlane::kQuitBtn);
    m.Seconds(1);
    Shoot("main-menu-quit.png");
    auto* quit = dynamic_cast<GameQuitPanel*>(m.menu.Window(UIType::GameQuitPlane));
    ASSERT_NE(quit, nullptr);
    const Rgb yes = At(quit->_quitGameBtn->gameObject());
    const Rgb no = At(quit->_cancelQuitBtn->gameObject());
    EXPECT_GT(yes.r, yes.b + 60) << "quit is red";
    EXPECT_GT(no.b, no.r + 60) << "cancel is blue";
    // The same spot must be darker by more than 20 over the three channels together.
    EXPECT_LT(At(m.Widget(MapChoosePlane::kShopBtn)).Sum() + 20, shop.Sum())
        << "a main window: the home view has gone from behind it";
}

}  // namespace
