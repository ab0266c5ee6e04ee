#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frontend/screens/LoadingOnces.h"
#include "frontend/screens/Splash.h"
#include "match/MatchScene.h"

using namespace engine;

namespace {

constexpr float kBarWidth = 1200;
constexpr float kBarHeight = 28;

class SplashTest : public SceneFixture {
protected:
    // The splash art's bar as the start-up scene has it: a frame and a fill that grows from its
    // left edge, as high as the frame.
    Splash* MakeSplash() {
        GameObject* canvas = world.ActiveScene().CreateGameObject("Splash Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* grid = world.ActiveScene().CreateGameObject("BottomGrid", &canvas->transform());
        auto* gridRect = grid->AddComponent<RectTransform>();
        gridRect->anchorMin = gridRect->anchorMax = {0.5f, 0};
        gridRect->sizeDelta = {kBarWidth, kBarHeight};
        GameObject* fill = world.ActiveScene().CreateGameObject("SliderContent", &grid->transform());
        fillRect = fill->AddComponent<RectTransform>();
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {0, 1};
        fillRect->pivot = {0, 0.5f};
        fillRect->sizeDelta = {0, 0};
        auto* splash = canvas->AddComponent<Splash>();
        splash->bottomGrid = gridRect;
        splash->_image_SliderContent = fill->AddComponent<Image>();
        return splash;
    }

    float Bar() const { return fillRect->sizeDelta.x / (kBarWidth + 1); }

    RectTransform* fillRect = nullptr;
};

// A fast load still shows the splash 5 s, the bar keeping to 0.9 × (elapsed / 5) of its width
// until it jumps to full at the end; a load slower than that shows its own progress after the
// fifth second, and the menu comes once it is ready.
struct LoadCase {
    const char* name;
    // Root objects of the menu scene, built one a frame; 0: the game's own menu scene.
    int roots;
    float menuNoEarlierThan;
};

class SplashLoad : public SplashTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SplashLoad, TheSplashStaysAtLeastFiveSecondsAndTheBarFillsNoFasterThanTime) {
    const LoadCase& c = GetParam();
    if (c.roots > 0) {
        std::string objects;
        for (int i = 0; i < c.roots; ++i)
            objects += (i ? ", " : "") + ("{ \"name\": \"Crate " + std::to_string(i) + "\" }");
        WriteAsset("scenes/Start.json", "{ \"name\": \"Start\", \"objects\": [ " + objects + " ] }");
        scenes->buildBudgetMs = 0;
    }
    Splash* splash = MakeSplash();
    const std::string startup = world.ActiveScene().name();
    splash->LoadScene();
    const double began = Time::timeAsDouble();
    float lastBar = 0;
    bool sawProgressAfterFive = false;
    double menuAt = -1;
    for (int frame = 0; frame < 60 * 20 && menuAt < 0; ++frame) {
        Frames(1);
        const double elapsed = Time::timeAsDouble() - began;
        if (world.ActiveScene().name() != startup) {
            menuAt = elapsed;
            break;
        }
        const float bar = Bar();
        if (bar < 1) {
            EXPECT_LE(bar, 0.9f * std::min(elapsed / 5.0, 1.0) + 1e-4) << "at " << elapsed << " s";
            EXPECT_GE(bar + 1e-4f, lastBar) << "the bar never goes back, at " << elapsed << " s";
        }
        if (elapsed > 5.2 && splash->async->progress() < 0.9f) {
            EXPECT_NEAR(bar, splash->async->progress(), 1e-4) << "at " << elapsed << " s";
            sawProgressAfterFive = true;
        }
        if (c.roots == 0 && std::abs(elapsed - 2.5) < 1e-3) {
            EXPECT_NEAR(bar, 0.45f, 0.01f) << "0.9 × 2.5 / 5";
        }
        EXPECT_FLOAT_EQ(fillRect->sizeDelta.y, 0) << "its height is left alone";
        lastBar = bar;
    }
    ASSERT_GT(menuAt, 0) << "the menu scene never came";
    EXPECT_EQ(world.ActiveScene().name(), "Start");
    EXPECT_GE(menuAt, c.menuNoEarlierThan);
    EXPECT_LE(menuAt, c.menuNoEarlierThan + 0.25);
    EXPECT_FLOAT_EQ(lastBar, 1) << "full on the last frame of the splash";
    EXPECT_EQ(sawProgressAfterFive, c.roots > 0);
    EXPECT_EQ(Splash::instance, nullptr) << "it went with the start-up scene";
}

INSTANTIATE_TEST_SUITE_P(Splash, SplashLoad,
                         ::testing::Values(LoadCase{"TheGamesMenu", 0, 5.1f},
                                           LoadCase{"EightSecondsOfLoading", 480, 8.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start-up state starts the splash on its first frame; without a splash no scene is loaded.
TEST_F(SplashTest, TheStartUpStateOpensTheMenuThroughTheSplashOfTheStartUpScene) {
    for (bool withSplash : {true, false}) {
        SCOPED_TRACE(withSplash ? "the start-up scene" : "no splash");
        // A map without its match: a scene with no splash, which nothing may leave.
        scenes->leftOutRoots = MatchScene::MatchRoots();
        scenes->LoadSceneNow(withSplash ? "Startup" : "Demo 10");
        const std::string first = world.ActiveScene().name();
        ASSERT_EQ(Splash::instance != nullptr, withSplash);
        GameObject* state = world.PersistentScene().CreateGameObject("LoadingOnces");
        state->AddComponent<LoadingOnces>();
        Frames(6 * 60);
        EXPECT_EQ(world.ActiveScene().name(), withSplash ? "Start" : first);
        ASSERT_NE(LoadingOnces::Instance, nullptr) << "it outlives the start-up scene";
        Destroy(state);
        Frames(1);
    }
}

}  // namespace
