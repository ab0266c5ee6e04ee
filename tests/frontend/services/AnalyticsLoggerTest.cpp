/*
 * Checks the analytics event file from both ends: events go in through AnalyticsLogger, and the
 * resulting lines are read back from the profile folder, as raw text where format and order matter
 * and as JSON elsewhere. The dependency check that the component makes is observed through
 * captured log output. Each test that touches the file uses its own profile, so one test's events
 * cannot reach another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/sdk/Analytics.h"
#include "frontend/services/AnalyticsLogger.h"

namespace {

using services_test::ReadLines;

std::vector<std::string> Events(const services_test::FreshProfile& profile) {
    return ReadLines(profile.Folder() / engine::Analytics::kFileName);
}

TEST(AnalyticsLogger, EachEventIsOneJsonLineWithTimeNameAndParameters) {
    services_test::FreshProfile profile;
    AnalyticsLogger::LogEvent("PassLevel_5");
    AnalyticsLogger::LogLevelRecorded("Demo 3", 12);
    const std::vector<std::string> lines = Events(profile);
    ASSERT_EQ(lines.size(), 2u);

    // The time comes from the running clock, so only its shape is pinned: three digits of
    // milliseconds and a closing Z.
    const std::regex shape(
        R"(\{"time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","name":"PassLevel_5","parameters":\{\}\})");
    EXPECT_TRUE(std::regex_match(lines[0], shape)) << lines[0];

    const nlohmann::json level = nlohmann::json::parse(lines[1]);
    EXPECT_EQ(level["name"], engine::Analytics::kEventLevelUp);
    EXPECT_EQ(level["parameters"], nlohmann::json::parse(R"({"character": "Demo 3", "level": 12})"));
    EXPECT_TRUE(level["parameters"]["level"].is_number_integer());
    // Searched as text because nlohmann::json sorts object keys by default, so the parsed
    // comparison above cannot see their order.
    EXPECT_NE(lines[1].find(R"("parameters":{"character":"Demo 3","level":12})"), std::string::npos)
        << "parameters keep the order they were given in";
}

TEST(AnalyticsLogger, LineFormatForAKnownMoment) {
    // With the time passed in, the whole line can be compared. 1700000000123 ms after the Unix
    // epoch is 22:13:20.123 UTC on 14 November 2023, and map, kills, ratio is not alphabetical, so
    // sorted keys would fail.
    const std::string line = engine::Analytics::FormatLine(
        1700000000123, "say \"hi\"\\",
        {{"map", std::string("Demo 1")}, {"kills", std::int64_t{-3}}, {"ratio", 0.5}});
    EXPECT_EQ(
        line,
        R"({"time":"2023-11-14T22:13:20.123Z","name":"say \"hi\"\\","parameters":{"map":"Demo 1","kills":-3,"ratio":0.5}})");
}

TEST(AnalyticsLogger, EventsAreAppendedNeverOverwritten) {
    services_test::FreshProfile profile;
    for (int i = 1; i <= 3; ++i) AnalyticsLogger::LogEvent("WatchVideo_" + std::to_string(i));
    const std::vector<std::string> lines = Events(profile);
    ASSERT_EQ(lines.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(nlohmann::json::parse(lines[i])["name"], "WatchVideo_" + std::to_string(i + 1));
}

TEST(AnalyticsLogger, FailedDependencyCheckGoesToTheErrorLog) {
    services_test::FreshProfile profile;
    // A folder where the event file should be: nothing can be appended.
    std::filesystem::create_directory(profile.Folder() / engine::Analytics::kFileName);
    // Capture starts before the component exists, since its check reports without the world being
    // stepped even once.
    services_test::LogCapture log;
    {
        engine::World world;
        world.ActiveScene().CreateGameObject("Analytics")->AddComponent<AnalyticsLogger>();
    }
    EXPECT_NE(log.Text().find("[error]"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find(
                  engine::Analytics::StatusText(engine::Analytics::DependencyStatus::UnavailableNotWritable)),
              std::string::npos)
        << log.Text();
    // Events are dropped with a warning, never thrown at the game.
    EXPECT_NO_THROW(AnalyticsLogger::LogEvent("PassLevel_5"));
    // The warning names the dropped event, so the loss can be traced in the log.
    EXPECT_NE(log.Text().find("PassLevel_5"), std::string::npos);
}

TEST(AnalyticsLogger, HealthyCheckLogsNoError) {
    services_test::FreshProfile profile;
    services_test::LogCapture log;
    {
        engine::World world;
        world.ActiveScene().CreateGameObject("Analytics")->AddComponent<AnalyticsLogger>();
    }
    EXPECT_EQ(log.Text().find("[error]"), std::string::npos) << log.Text();
    EXPECT_EQ(engine::Analytics::CheckDependencies(), engine::Analytics::DependencyStatus::Available);
    EXPECT_TRUE(Events(profile).empty()) << "the check itself records no event";
}

}  // namespace
