/*
 * This test renders a banner ad over a painted game screen in a real GL window and judges the
 * result by sampling pixels. SetUp fixes the screen size and density and resets the shared ad
 * network. Build then creates the renderer, camera and game canvas once the window is open. Frames
 * advances the world and delivers notices, Shoot copies the framebuffer and saves a PNG, and At
 * reads colours from that copy, so a new Shoot is needed after each change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/BannerAdPanelView.h"
#include "engine/sdk/BannerAdView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawListBuilder.h"

namespace fs = std::filesystem;
using engine::BannerAdView;

namespace {

// Where the pictures go: $SKIRMISH_SHOWCASE_DIR when set (to look at them), else a temp folder.
fs::path PictureDir() {
    const char* dir = std::getenv("SKIRMISH_SHOWCASE_DIR");
    fs::path out = dir ? fs::path(dir) : fs::temp_directory_path() / "skirmish-showcase";
    fs::create_directories(out);
    return out;
}

constexpr int kW = 1280, kH = 720;

// A game screen painted one colour on a high canvas, and the banner network drawing over it.
class BannerAdOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Canvas::SetScreenSize({kW, kH});
        engine::Camera::SetScreenSize(kW, kH);
        // At 160 dpi one banner unit is one pixel, which lets the checks below use 300 x 250
        // directly.
        engine::Screen::SetDpi(160);
        engine::AdNetworkSettings s;
        s.bannerLoadSeconds = 0.2;
        engine::AdNetwork::Instance().Reset(s);
        BannerAdView::ResetNetwork();
    }
    // Screen settings are static and would carry over into later tests. The view is dropped here
    // while the world still exists.
    void TearDown() override {
        view.reset();
        engine::Screen::Reset();
    }
    void Build() {
        auto* renderer = world.AddSystem(std::make_unique<engine::Renderer>());
        renderer->SetUiSource([] { return engine::UiDrawListBuilder::Build(); });
        auto* camera =
            world.PersistentScene().CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        engine::GameObject* game = world.ActiveScene().CreateGameObject("GameCanvas");
        game->AddComponent<engine::RectTransform>();
        // Banner pixels seen over this canvas prove that the panel sorts above 5000.
        game->AddComponent<engine::Canvas>()->sortingOrder = 5000;
        engine::GameObject* paint = world.ActiveScene().CreateGameObject("Paint", &game->transform());
        auto* rt = paint->AddComponent<engine::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        paint->AddComponent<engine::Image>()->color = {0.1f, 0.3f, 0.8f, 1};
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(0.05f);
            BannerAdView::DispatchNotices();
        }
    }
    void Shoot(const std::string& file) {
        pixels = engine::ReadFramebufferRgba(kW, kH);
        // Four bytes per pixel, and At depends on this size for its indexing.
        ASSERT_EQ(pixels.size(), static_cast<size_t>(kW) * kH * 4);
        EXPECT_TRUE(engine::ReadFramebufferToPng((PictureDir() / file).string(), kW, kH));
    }
    // Red, green and blue at a point (top-left origin) of the last picture.
    std::vector<int> At(int x, int y) const {
        // Rows are stored from the top. At(640, 200) starts at byte (200 * 1280 + 640) * 4 =
        // 1026560.
        const uint8_t* p = &pixels[(static_cast<size_t>(y) * kW + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // The paint colour 0.1, 0.3, 0.8 comes to roughly 26, 77, 204 in bytes, which satisfies only
    // this one of the three tests. The black clear colour fails it, so an unpainted screen does
    // not pass for the game.
    static bool Bluish(const std::vector<int>& c) { return c[2] > 150 && c[0] < 80; }
    static bool Pale(const std::vector<int>& c) { return c[0] > 200 && c[1] > 200 && c[2] > 170; }
    static bool Dark(const std::vector<int>& c) { return c[0] < 60 && c[1] < 60 && c[2] < 60; }

    engine::World world;
    std::unique_ptr<BannerAdView> view;
    std::vector<uint8_t> pixels;
};

TEST_F(BannerAdOnScreen, AShownBannerIsAFramedPanelOverTheGameAndHidingItUncoversTheGame) {
    OPEN_GL_WINDOW_OR_SKIP(window, kW, kH);
    Build();
    view = std::make_unique<BannerAdView>("skirmish-local/rectangle-high", BannerAdView::kMediumRectangle,
                                          BannerAdView::kTop);
    view->LoadAd({});
    // Six frames of 0.05 s make 0.3 s, past the 0.2 s load.
    Frames(6);
    ASSERT_TRUE(view->IsVisible());
    Shoot("banner-ad-top.png");
    // 300 x 250 at 160 dpi, centred at the top: x 490..790, y 0..250.
    EXPECT_TRUE(Pale(At(640, 200))) << "the ad's face";
    // One pixel inside the left edge at 490, so it lands on the border. The next two samples lie
    // 10 pixels outside the panel.
    EXPECT_TRUE(Dark(At(491, 125))) << "its frame";
    EXPECT_TRUE(Bluish(At(480, 125))) << "the game beside it";
    EXPECT_TRUE(Bluish(At(640, 260))) << "the game below it";

    view->SetPosition(BannerAdView::kCenter);
    Frames(1);
    Shoot("banner-ad-centre.png");
    // Centred, the panel spans y 235..485. Row 400 is inside it, and row 200, which the panel
    // covered before, shows the game again.
    EXPECT_TRUE(Pale(At(640, 400)));
    EXPECT_TRUE(Bluish(At(640, 200)));

    view->Hide();
    Frames(1);
    Shoot("banner-ad-hidden.png");
    // The same point was pale before Hide, so blue here means the panel is really gone from the
    // picture.
    EXPECT_TRUE(Bluish(At(640, 400)));
}

}  // namespace
