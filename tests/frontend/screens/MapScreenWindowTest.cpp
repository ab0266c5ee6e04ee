#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "MapScreenFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/GlTestWindow.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawListBuilder.h"

using namespace mapscreentest;
namespace fs = std::filesystem;

namespace {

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

// The map screen drawn as a player sees it, on the screen sizes the menu is laid out for.
class MapScreenOnScreen : public ::testing::Test {
protected:
    ~MapScreenOnScreen() override {
        engine::Camera::SetScreenSize(1280, 720);
        engine::Canvas::SetScreenSize({1280, 720});
    }
    void Build(MapScreen& screen, int width, int height, const char* language) {
        w_ = width;
        h_ = height;
        engine::Localization::Instance().SetLanguage(language);
        engine::Camera::SetScreenSize(width, height);
        engine::World& world = screen.app.world();
        // The match scenes load for real behind the loading window, sounds and all.
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        world.AddSystem(std::make_unique<engine::SceneManager>());
        auto* renderer = world.AddSystem(std::make_unique<engine::Renderer>());
        renderer->SetUiSource([] { return engine::UiDrawListBuilder::Build(); });
        auto* camera = world.ActiveScene().CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    void Shoot(const std::string& file) {
        pixels_ = engine::ReadFramebufferRgba(w_, h_);
        ASSERT_EQ(pixels_.size(), static_cast<size_t>(w_) * h_ * 4);
        EXPECT_TRUE(engine::ReadFramebufferToPng((PictureDir() / file).string(), w_, h_));
    }
    Rgb At(float x, float y) const {
        const int px = static_cast<int>(x), py = static_cast<int>(y);
        const uint8_t* p = &pixels_[(static_cast<size_t>(py) * w_ + px) * 4];
        return {p[0], p[1], p[2]};
    }
    // Just outside the middle of a widget's left edge, where a frame round it is drawn.
    Rgb LeftEdge(engine::GameObject& g) const {
        const engine::UiRect r = g.GetComponent<engine::RectTransform>()->GetScreenRect();
        return At(r.x - r.width * 0.05f, r.y + r.height / 2);
    }
    static bool Orange(const Rgb& c) { return c.r > 180 && c.g > 80 && c.g < 200 && c.b < 110; }
    // How much the pixels of a widget's rect differ from their mean: a drawn picture varies, a
    // plain box does not.
    double Variation(engine::GameObject& g) const {
        const engine::UiRect r = g.GetComponent<engine::RectTransform>()->GetScreenRect();
        double sum = 0, sq = 0;
        int n = 0;
        for (int y = static_cast<int>(r.y) + 2; y < static_cast<int>(r.y + r.height) - 2; y += 2)
            for (int x = static_cast<int>(r.x) + 2; x < static_cast<int>(r.x + r.width) - 2; x += 2) {
                const double v = At(static_cast<float>(x), static_cast<float>(y)).Sum();
                sum += v;
                sq += v * v;
                ++n;
            }
        if (n == 0) return 0;
        const double mean = sum / n;
        return sq / n - mean * mean;
    }

    std::vector<uint8_t> pixels_;
    int w_ = 1280, h_ = 720;
};

struct Shot {
    int width, height;
    const char* language;
    const char* tag;
};

class MapScreenShots : public MapScreenOnScreen, public ::testing::WithParamInterface<Shot> {};

// Each mode's panel, the unlock offer and the loading window, on a 16:9 and a 19.5:9 screen, in a
// Latin and a Japanese text: the pictures are drawn, the chosen things are marked.
TEST_P(MapScreenShots, EveryPanelIsDrawnWithItsPictures) {
    const Shot& s = GetParam();
    OPEN_GL_WINDOW_OR_SKIP(window, s.width, s.height);
    MapScreen screen({static_cast<float>(s.width), static_cast<float>(s.height)});
    Build(screen, s.width, s.height, s.language);
    screen.archive.SetMapLevel("NormalMap0", 7);
    screen.archive.SetMapLevel("NormalMap1", 4);
    screen.archive.SetMapLevel("NormalMap2", 2);
    screen.archive.SetChooseNormalMapName("NormalMap1");
    const std::string tag = std::string("mapscreen-") + s.tag + "-";
    screen.OpenMapScreen();
    screen.Seconds(2);
    Shoot(tag + "missions.png");
    EXPECT_GT(Variation(screen.Get("NormalMap1/Thumb")), 50) << "a drawn map, not a plain box";
    EXPECT_TRUE(Orange(LeftEdge(screen.Get("Level_4")))) << "level 2-5 wears its orange frame";
    EXPECT_FALSE(Orange(LeftEdge(screen.Get("Level_3"))));

    screen.Press("Button_Team");
    screen.Seconds(1);
    Shoot(tag + "team.png");
    EXPECT_GT(Variation(screen.Get("level1/Thumb")), 50);
    EXPECT_TRUE(screen.MapSelected("level1"));

    screen.Press("Button_Solo");
    screen.Seconds(1);
    screen.Press("level7");
    screen.Seconds(1);
    Shoot(tag + "solo-locked.png");
    EXPECT_TRUE(screen.ShownOnScreen("LockTips"));

    screen.Press("Button_CloseLockMap");
    screen.Press("level5");
    screen.Press("Button_Play");
    screen.Seconds(1.5);
    Shoot(tag + "loading-deathmatch.png");
    auto* loading = dynamic_cast<LoadingGame*>(screen.Window(UIType::Loading));
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->_pvpLoading->activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Screens, MapScreenShots,
                         ::testing::Values(Shot{1280, 720, "English", "1280x720-en"},
                                           Shot{1280, 720, "Japanese", "1280x720-ja"},
                                           Shot{2340, 1080, "English", "2340x1080-en"},
                                           Shot{2340, 1080, "Japanese", "2340x1080-ja"},
                                           Shot{1024, 768, "Portuguese", "1024x768-pt"},
                                           Shot{1920, 1080, "ChineseTraditional", "1920x1080-zh"}),
                         [](const auto& info) {
                             std::string name = info.param.tag;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// The mission picture behind a mission's loading bar.
TEST_F(MapScreenOnScreen, AMissionLoadsBehindTheMissionPicture) {
    OPEN_GL_WINDOW_OR_SKIP(window, 1280, 720);
    MapScreen screen;
    Build(screen, 1280, 720, "English");
    screen.OpenMapScreen();
    screen.Press("Button_Play");
    screen.Seconds(2.5);
    Shoot("mapscreen-loading-mission.png");
    auto* loading = dynamic_cast<LoadingGame*>(screen.Window(UIType::Loading));
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->_normalLoading->activeInHierarchy());
    EXPECT_GT(Variation(*loading->_normalLoading), 50);
    // Half-way through the five seconds the bar is under half full, and orange where it is.
    const engine::UiRect bar = loading->bottomGrid->GetScreenRect();
    const float filled = loading->_image_SliderContent->rectTransform()->sizeDelta.x / (bar.width + 1);
    EXPECT_GT(filled, 0.3f);
    EXPECT_LT(filled, 0.46f);
    const Rgb fill = At(bar.x + bar.width * filled * 0.5f, bar.y + bar.height / 2);
    EXPECT_GT(fill.r, 180);
    EXPECT_LT(fill.b, 120);
    const Rgb empty = At(bar.x + bar.width * 0.9f, bar.y + bar.height / 2);
    EXPECT_LT(empty.r, 80);
}

}  // namespace
