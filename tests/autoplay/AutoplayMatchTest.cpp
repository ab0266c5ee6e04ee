/*
 * Plays short headless matches with the autopilot and checks what AutoplayRunner makes of them.
 * PlayOne is judged by the Outcome it returns, Run by its exit code, the JSON it writes to one
 * stream and the message it writes to the other. Both tests name a UI list under which no results
 * panel is found, so a match that is fought to its end must still count as failed. The fixture
 * sets the resource overlays before a test body makes its profile, seed and Application, in that
 * order.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "autoplay/AutoplayRunner.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSetup.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "frontend/ServicesTestSupport.h"

namespace {

// The stand-in touch controls and the match UI lists of the tests live in tests/data/autoplay.
constexpr const char* kControlsOnly = "autoplay/NoResultsUI";

class AutoplayMatch : public ::testing::Test {
protected:
    // Overlays and cache are static, shared by the whole binary. Clearing first leaves exactly the
    // test data and then the defaults; the cache goes last, so nothing loaded under earlier
    // overlays is served.
    AutoplayMatch() {
        engine::Resources::ClearOverlays();
        engine::Resources::AddOverlay(SKIRMISH_TEST_DATA);
        engine::Resources::AddDefaultOverlays();
        engine::Resources::ClearCache();
    }
    // Leaves the default overlays alone in place, so later tests do not see the match test data.
    ~AutoplayMatch() override {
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
    static MatchOptions Options(const char* mode, const char* map, const char* list) {
        MatchOptions o;
        o.mode = mode;
        o.map = map;
        o.uiList = list;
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
    // Everything is made anew for each case, and locals die in reverse order, so the app is gone
    // before its profile.
    for (const Case& c :
         std::vector<Case>{{"team", "level1"}, {"solo", "level5"}, {"mission", "NormalMap0"}}) {
        services_test::FreshProfile profile;
        // Seeded again per case, so the numbers drawn do not depend on the cases before it.
        engine::Random::InitState(17);
        engine::Application app(Headless());
        engine::InstallEngineSystems(app);
        const AutoplayRunner::Outcome o =
            AutoplayRunner::PlayOne(app, Options(c.mode, c.map, kControlsOnly), 5);
        // The fight itself must be decided; the failure checked below comes from the missing panel
        // alone.
        EXPECT_TRUE(o.result == "win" || o.result == "lose") << c.mode << ": " << o.result;
        EXPECT_GT(o.pilot.travelled, 3.f) << c.mode;
        EXPECT_GT(o.pilot.shotsBursts, 0) << c.mode;
        EXPECT_FALSE(o.passed()) << c.mode;
        // Fatal, because front() on an empty list is undefined.
        ASSERT_FALSE(o.problems.empty());
        EXPECT_NE(o.problems.front().find("no results panel"), std::string::npos) << o.problems.front();
        EXPECT_EQ(o.before.money, o.after.money) << c.mode << ": nothing was paid";
    }
}

TEST_F(AutoplayMatch, TheCommandExitsWithOneWhenAMatchIsNotPaidAsShown) {
    services_test::FreshProfile profile;
    engine::Random::InitState(3);
    engine::Application app(Headless());
    engine::InstallEngineSystems(app);
    MatchOptions match = Options("team", "level2", kControlsOnly);
    // The whole of `out` is parsed as one JSON value below, so any other text there would throw;
    // the complaint is looked for in `err`.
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

}  // namespace
