#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSetup.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "frontend/services/ServicesTestSupport.h"
#include "profile/ArchiveData.h"
#include "profile/MapTable.h"
#include "tools/autoplay/AutoplayRunner.h"

namespace {

class AutoplayFromLaunch : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        engine::Resources::ClearCache();
    }

    struct Run {
        int status = 0;
        std::vector<nlohmann::json> matches;
        std::string err;
        std::string endScene;
    };
    // `progress`: the mission map's progress stored before the launch (the map screen then
    // offers that level).
    static Run Play(const char* mode, const char* map, int matches, std::uint32_t seed,
                    std::optional<int> level = std::nullopt, int progress = 0) {
        services_test::FreshProfile profile;
        if (progress > 0) ArchiveData::GetInstance().SetMapLevel(map, progress);
        engine::Random::InitState(seed);
        engine::AppOptions o;
        o.headless = true;
        o.noLog = true;
        engine::Application app(o);
        engine::InstallEngineSystems(app);
        MatchOptions match;
        match.mode = mode;
        match.map = map;
        match.level = level;
        match.json = true;
        AutoplayOptions options;
        options.autoplay = true;
        options.fromLaunch = true;
        options.matches = matches;
        std::ostringstream out, err;
        Run r;
        r.status = AutoplayRunner::Run(app, match, options, seed, out, err);
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);) r.matches.push_back(nlohmann::json::parse(line));
        r.err = err.str();
        r.endScene = app.world().ActiveScene().name();
        return r;
    }
};

bool Has(const nlohmann::json& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// From the start-up scene through the menus by taps to each match and back by the results'
// buttons: the first way passes the splash and the menu, every match ends where its button led,
// and a lost mission is played again by its retry button once, a won one goes on to its next
// level through the map screen the menu opens by itself.
TEST_F(AutoplayFromLaunch, EachMatchIsReachedThroughTheMenusAndLeftByItsButtons) {
    struct Case {
        const char* mode;
        const char* map;
        int matches;
        std::uint32_t seed;
        int progress;
    };
    // The last level of a mission map is more than the autopilot can win: every match there is lost.
    for (const Case& c : std::vector<Case>{{"mission", "NormalMap1", 3, 6, 19},
                                           {"mission", "NormalMap0", 2, 9, 0},
                                           {"solo", "level6", 1, 3, 0}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.map);
        const Run r = Play(c.mode, c.map, c.matches, c.seed, std::nullopt, c.progress);
        EXPECT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(r.matches.size(), static_cast<size_t>(c.matches)) << r.err;
        const std::string scene = MapTable::Instance().Find(c.map)->scene;
        bool retried = false;
        for (size_t i = 0; i < r.matches.size(); ++i) {
            const nlohmann::json& m = r.matches[i];
            SCOPED_TRACE("match " + std::to_string(i + 1));
            const nlohmann::json& scenes = m["scenes"];
            ASSERT_GE(scenes.size(), 2u);
            if (i == 0) {
                EXPECT_EQ(scenes[0], "Startup");
                EXPECT_EQ(scenes[1], "Start");
                EXPECT_TRUE(Has(m["windows"], "SignPlane")) << "a first run opens the daily bonus";
            }
            const bool afterRetry = i > 0 && r.matches[i - 1]["retried"].get<bool>();
            // The way starts where the last match's button led: the match again after a retry.
            EXPECT_EQ(scenes[0], i == 0 ? "Startup" : afterRetry ? scene : "Start");
            if (!afterRetry) {
                EXPECT_TRUE(Has(m["windows"], "Loading")) << m["windows"].dump();
            }
            EXPECT_TRUE(Has(scenes, scene)) << scenes.dump();
            const bool lost = m["result"] == "lose";
            const bool last = i + 1 == r.matches.size();
            const bool mayRetry = c.mode == std::string("mission") && lost && !last && !afterRetry;
            EXPECT_EQ(m["retried"].get<bool>(), mayRetry);
            EXPECT_EQ(scenes.back(), mayRetry ? scene : "Start");
            retried = retried || m["retried"].get<bool>();
            if (i > 0 && !afterRetry && r.matches[i - 1]["result"] == "win" &&
                c.mode == std::string("mission")) {
                EXPECT_EQ(m["level"], r.matches[i - 1]["level"].get<int>() + 1)
                    << "a win goes on to the next level";
            }
            if (afterRetry) {
                EXPECT_EQ(m["level"], r.matches[i - 1]["level"]) << "a retry plays the same level";
            }
        }
        if (c.progress == 19) {
            EXPECT_TRUE(retried) << "the first loss is retried";
        }
        EXPECT_EQ(r.endScene, "Start");
    }
}

// A level asked for is chosen on the map screen; one still locked there is reported, not played
// as if it were.
TEST_F(AutoplayFromLaunch, TheLevelAskedForIsTappedAndALockedOneIsAProblem) {
    const Run open = Play("mission", "NormalMap0", 1, 4, 0);
    EXPECT_EQ(open.status, 0) << open.err;
    const Run locked = Play("mission", "NormalMap0", 1, 4, 6);
    EXPECT_EQ(locked.status, 1);
    EXPECT_NE(locked.err.find("level 7 was not open on the map screen"), std::string::npos) << locked.err;
}

}  // namespace
