#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StickCutter.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSetup.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "frontend/services/ServicesTestSupport.h"
#include "profile/ArchiveData.h"
#include "tools/autoplay/AutoplayRunner.h"

namespace {

// The stand-in touch controls of the tests live in tests/data/autoplay, and the match UIs that
// the map scenes take in place of their own (UIInterface/hud/DeathmatchUI and MissionUI) in
// tests/data/autoplay/ui/<name>.
// The controls and the HUD, no results panel.
constexpr const char* kControlsOnly = "NoResults";
// The controls and a stand-in results page (StandInResults): the whole road to the menu.
constexpr const char* kWithResults = "StandIn";
// The controls with the game's own HUD and results panels.
constexpr const char* kGameUI = "Game";

class AutoplayMatch : public ::testing::Test {
protected:
    ~AutoplayMatch() override {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        engine::Resources::ClearCache();
    }

    static engine::AppOptions Headless() {
        engine::AppOptions o;
        o.headless = true;
        o.noLog = true;
        return o;
    }
    // A match whose scene takes the UI of tests/data/autoplay/ui/<ui>: that folder is searched
    // before the game's assets.
    static MatchOptions Options(const char* mode, const char* map, const char* ui) {
        engine::Resources::SetRoot(std::string(SKIRMISH_TEST_DATA) + "/autoplay/ui/" + ui);
        engine::Resources::ClearOverlays();
        // The game's assets before the test data, as when they are the root (the test data holds
        // localization tables of its own).
        engine::Resources::AddOverlay(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::AddOverlay(SKIRMISH_TEST_DATA);
        engine::Resources::AddDefaultOverlays();
        engine::Resources::ClearCache();
        MatchOptions o;
        o.mode = mode;
        o.map = map;
        // A short team match: the clock is not what is tested.
        if (o.mode == "team") o.totalGameTime = 20;
        return o;
    }
};

// Through the on-screen controls alone the autopilot walks and fires in every kind of match;
// a match whose results never open is reported, not passed.
TEST_F(AutoplayMatch, ThePilotPlaysEveryModeThroughTheControlsAndAMatchWithoutResultsFails) {
    struct Case {
        const char* mode;
        const char* map;
    };
    // Whether a life lasts until an enemy is in the sights differs from build to build; over
    // the three matches the pilot fires.
    int bursts = 0;
    for (const Case& c :
         std::vector<Case>{{"team", "level1"}, {"solo", "level5"}, {"mission", "NormalMap0"}}) {
        services_test::FreshProfile profile;
        // A player who took the starter pistol (a fresh profile holds the blade).
        ArchiveData::GetInstance().SetFirstWeaponIndex(2);
        engine::Random::InitState(17);
        engine::Application app(Headless());
        engine::InstallEngineSystems(app);
        const AutoplayRunner::Outcome o =
            AutoplayRunner::PlayOne(app, Options(c.mode, c.map, kControlsOnly), 5);
        EXPECT_TRUE(o.result == "win" || o.result == "lose") << c.mode << ": " << o.result;
        EXPECT_GT(o.pilot.travelled, 3.f) << c.mode;
        bursts += o.pilot.shotsBursts;
        EXPECT_FALSE(o.passed()) << c.mode;
        ASSERT_FALSE(o.problems.empty());
        EXPECT_NE(o.problems.front().find("no results panel"), std::string::npos) << o.problems.front();
        EXPECT_EQ(o.before.money, o.after.money) << c.mode << ": nothing was paid";
    }
    EXPECT_GT(bursts, 0);
}

// A stick switched off under the thumb (the scope's full-screen look) lets go of it; once it is
// back the pilot lifts the thumb and presses again (it would walk nowhere for good otherwise).
TEST_F(AutoplayMatch, ThePilotTakesTheStickAgainAfterItWasSwitchedOffUnderItsThumb) {
    services_test::FreshProfile profile;
    ArchiveData::GetInstance().SetFirstWeaponIndex(2);
    engine::Random::InitState(17);
    engine::Application app(Headless());
    engine::InstallEngineSystems(app);
    MatchOptions match = Options("team", "level1", "StickCut");
    match.totalGameTime = 12;
    AutoplayRunner::PlayOne(app, match, 5);
    ASSERT_GT(StickCutter::cutsUnderThumb, 0) << "the pilot was never walking when the stick went off";
    EXPECT_LT(StickCutter::longestOrphan, 0.5);
}

TEST_F(AutoplayMatch, TheCommandExitsWithOneWhenAMatchIsNotPaidAsShown) {
    services_test::FreshProfile profile;
    engine::Random::InitState(3);
    engine::Application app(Headless());
    engine::InstallEngineSystems(app);
    MatchOptions match = Options("team", "level2", kControlsOnly);
    match.json = true;
    AutoplayOptions options;
    options.autoplay = true;
    std::ostringstream out, err;
    EXPECT_EQ(AutoplayRunner::Run(app, match, options, 9, out, err), 1);
    const nlohmann::json line = nlohmann::json::parse(out.str());
    EXPECT_EQ(line["mode"], "team");
    EXPECT_EQ(line["map"], "level2");
    EXPECT_NE(err.str().find("no results panel"), std::string::npos) << err.str();
}

// One match of each mode on the game's HUD and results pages, from the spawn to the menu scene.
TEST_F(AutoplayMatch, EveryModePlaysToItsResultsAndTheMenuPaidAsShown) {
    struct Case {
        const char* mode;
        const char* map;
    };
    for (const Case& c :
         std::vector<Case>{{"team", "level2"}, {"solo", "level6"}, {"mission", "NormalMap1"}}) {
        services_test::FreshProfile profile;
        engine::Random::InitState(8);
        engine::Application app(Headless());
        engine::InstallEngineSystems(app);
        const AutoplayRunner::Outcome o = AutoplayRunner::PlayOne(app, Options(c.mode, c.map, kGameUI), 12);
        EXPECT_TRUE(o.passed()) << c.mode << ": " << (o.problems.empty() ? "" : o.problems.front());
        EXPECT_TRUE(o.left) << c.mode;
        EXPECT_EQ(app.world().ActiveScene().name(), "Start") << c.mode;
        EXPECT_EQ(o.panel.win, o.result == "win") << c.mode;
        EXPECT_GT(o.pilot.travelled, 1.f) << c.mode;
    }
}

// From the spawn to the menu scene: the pilot reads the page once the count-up stands, doubles by
// video when it is offered (watching to the end and closing it), presses the end button, and the
// profile moved exactly as the page said. Three matches in a row carry the profile over, and the
// rate-this-app dialog that opens over the third results page is closed.
TEST_F(AutoplayMatch, ThreeTeamMatchesEndInTheMenuPaidAsTheResultsSay) {
    services_test::FreshProfile profile;
    engine::Random::InitState(21);
    engine::Application app(Headless());
    engine::InstallEngineSystems(app);
    MatchOptions match = Options("team", "level3", kWithResults);
    match.totalGameTime = 10;
    match.json = true;
    AutoplayOptions options;
    options.autoplay = true;
    options.matches = 3;
    std::ostringstream out, err;
    EXPECT_EQ(AutoplayRunner::Run(app, match, options, 4, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> matches;
    for (std::string line; std::getline(lines, line);) matches.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(matches.size(), 3u);
    for (size_t i = 0; i < matches.size(); ++i) {
        const nlohmann::json& m = matches[i];
        if (i > 0) {
            EXPECT_EQ(m["before"], matches[i - 1]["after"]) << "the profile goes on from match to match";
        }
        const nlohmann::json& r = m["reward"];
        const int sum =
            r["kills"].get<int>() + r["headShots"].get<int>() + r["win"].get<int>() + r["top"].get<int>();
        EXPECT_EQ(r["total"], m["doubled"].get<bool>() ? 2 * sum : sum);
        EXPECT_EQ(m["after"]["money"].get<int>() - m["before"]["money"].get<int>(), r["total"].get<int>());
        EXPECT_EQ(m["after"]["kills"].get<int>() - m["before"]["kills"].get<int>(), m["kills"].get<int>());
        EXPECT_EQ(r["win"].get<int>() > 0, m["result"] == "win");
    }
    EXPECT_EQ(app.world().ActiveScene().name(), "Start");
}

}  // namespace
