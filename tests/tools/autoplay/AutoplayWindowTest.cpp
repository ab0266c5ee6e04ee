#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/Window.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AdNetworkSettings.h"
#include "frontend/services/ServicesTestSupport.h"
#include "tools/autoplay/AutoplayRunner.h"
#include "tools/autoplay/TouchDriver.h"

namespace {

// The autopilot as a desktop player in a real window: its touches become mouse and key events
// posted to the window, and they must carry a match on the game's own HUD and pages all the way
// to the menu, paid as the results say.
class AutoplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!engine::Window::DisplayAvailable())
            GTEST_SKIP() << "no display: run under Xvfb for the window tests";
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        engine::Resources::ClearCache();
        // Short videos: the doubling and the card videos are still watched and closed by clicks.
        engine::AdNetworkSettings ads;
        ads.videoLoadSeconds = 0.5;
        ads.videoSeconds = 2;
        engine::AdNetwork::Instance().Reset(ads);
    }
    void TearDown() override { engine::Resources::ClearOverlays(); }

    // A small window whose clock steps a fixed 1/30 s a frame, so that a match plays the same on
    // a loaded machine.
    static engine::AppOptions Window(int width = 480, int height = 270) {
        engine::AppOptions o;
        o.width = width;
        o.height = height;
        o.fps = 30;
        o.fixedStep = true;
        o.noLog = true;
        return o;
    }
};

TEST_F(AutoplayWindow, TheMouseAsOneFingerAndTheKeyboardWithMouseLookPlayToTheMenu) {
    struct Case {
        const char* name;
        InputStyle input;
    };
    // A team match on a short clock is the shortest whole match, and its card page asks for the
    // most clicks. The page comes only after a won match: the clock runs out before the sides can
    // meet on this map (the bots come 2 s in), a tie, which the player's side wins. The clock steps
    // a fixed 1/30 s a frame, so the match plays the same on a loaded machine.
    const std::vector<Case> cases = {{"mouse", InputStyle::Mouse}, {"keyboard", InputStyle::Keyboard}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services_test::FreshProfile profile;
        engine::Random::InitState(11);
        engine::Application app(Window());
        engine::InstallEngineSystems(app);
        MatchOptions match;
        match.mode = "team";
        match.map = "level3";
        match.level = 0;
        match.totalGameTime = 4;
        const AutoplayRunner::Outcome out = AutoplayRunner::PlayOne(app, match, 6, c.input);
        SCOPED_TRACE(AutoplayRunner::ToText(out, 1, 1));
        EXPECT_TRUE(out.passed()) << (out.problems.empty() ? "" : out.problems.front());
        EXPECT_TRUE(out.left) << "the end button led to the menu";
        EXPECT_EQ(app.world().ActiveScene().name(), AutoplayRunner::kMenuScene);
        EXPECT_EQ(out.result, "win") << "no side could score before the clock ran out: a tie";
        EXPECT_GT(out.pilot.travelled, 1.f) << "the stick walked the player";
        EXPECT_FALSE(out.panel.cards.empty()) << "the card page was worked";
    }
}

// The window's last frame is kept by --screenshot once the autoplay run is over (a fixed step
// here too: the results are read in game time, however slowly the frames come).
TEST_F(AutoplayWindow, TheRunEndsOnAFrameTheScreenshotKeeps) {
    services_test::FreshProfile profile;
    engine::Random::InitState(5);
    const std::string shot = (profile.Folder() / "last.png").string();
    engine::AppOptions o = Window();
    o.screenshot = shot;
    engine::Application app(o);
    engine::InstallEngineSystems(app);
    MatchOptions match;
    match.mode = "team";
    match.map = "level2";
    match.level = 0;
    match.totalGameTime = 8;
    match.json = true;
    AutoplayOptions options;
    options.autoplay = true;
    std::ostringstream out, err;
    EXPECT_EQ(AutoplayRunner::Run(app, match, options, 3, out, err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::is_regular_file(shot));
    EXPECT_GT(std::filesystem::file_size(shot), 1000u);
}

}  // namespace

namespace {

// The whole loop a person makes with the mouse alone: the splash, the main menu (its daily bonus
// closed), the map screen, the loading window, the match, its results and back to the menu.
TEST_F(AutoplayWindow, FromTheLaunchThroughTheMenusToAMatchAndBackByClicks) {
    services_test::FreshProfile profile;
    engine::Random::InitState(9);
    engine::Application app(Window(640, 360));
    engine::InstallEngineSystems(app);
    MatchOptions match;
    match.mode = "mission";
    match.map = "NormalMap0";
    match.json = true;
    AutoplayOptions options;
    options.autoplay = true;
    options.fromLaunch = true;
    options.input = InputStyle::Mouse;
    std::ostringstream out, err;
    EXPECT_EQ(AutoplayRunner::Run(app, match, options, 9, out, err), 0) << err.str();
    const nlohmann::json m = nlohmann::json::parse(out.str());
    EXPECT_EQ(m["scenes"], nlohmann::json({"Startup", "Start", "Demo 11", "Start"})) << m.dump();
    for (const char* window : {"SignPlane", "MapChoosePlane", "Loading"})
        EXPECT_NE(std::find(m["windows"].begin(), m["windows"].end(), window), m["windows"].end())
            << window << " in " << m.dump();
    EXPECT_EQ(app.world().ActiveScene().name(), AutoplayRunner::kMenuScene);
}

}  // namespace
