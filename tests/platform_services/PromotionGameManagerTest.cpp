/*
 * Feeds promotion configurations to the manager and checks which games it keeps, how it picks
 * among them and what it tells its listeners. Config builds the JSON text,
 * DealHighlyPromotionMessages turns it into the list, and the tests then read that list directly
 * or through the weighted and the rotating pick. The fixture records both callbacks, so a test can
 * compare the notices with the calls that caused them. The last test loads the shipped
 * configuration through the manager's own start instead.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "platform_services/PromotionGameManager.h"
#include "profile/ProfileTestSupport.h"

namespace {

// A configuration of entries given as (package id, icon file, weight).
std::string Config(const std::vector<std::tuple<std::string, std::string, int>>& entries, int interval = 3) {
    // The numbers are written as quoted strings, so an interval of 5 becomes "ShowInterval": "5"
    // and the manager has to convert it.
    std::string out = R"({"ShowInterval": ")" + std::to_string(interval) +
                      R"(", "IsStartRecommented": "1", "AdContent": [)";
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto& [package, icon, weight] = entries[i];
        if (i) out += ",";
        out += R"({"GameName": "Game )" + std::to_string(i + 1) + R"(", "GamePackageId": ")" + package +
               R"(", "GameTextureName": ")" + icon + R"(", "DisplayWeight": ")" + std::to_string(weight) +
               R"("})";
    }
    return out + "]}";
}

class Promotion : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        manager = world.ActiveScene().CreateGameObject("Promotion")->AddComponent<PromotionGameManager>();
        // Without a path the start has no shipped file to load, so a list comes only from the text
        // a test passes in. The last test sets the path again.
        manager->configuration.clear();
        manager->onPromotionAdsOn = [this](bool on) { notices.push_back(on); };
        manager->onStartRecommented = [this](bool on) { startRecommented = on; };
    }
    std::vector<std::string> Packages() const {
        std::vector<std::string> out;
        for (const auto& g : manager->HighlyPromotionGameInfoList()) out.push_back(g.highlyGamePackageId);
        return out;
    }

    engine::World world;
    PromotionGameManager* manager = nullptr;
    std::vector<bool> notices;
    std::optional<bool> startRecommented;
};

TEST_F(Promotion, TheListKeepsEntriesWithAnIconAndNeverTheGameItself) {
    // Of the five entries the second is the game itself, the third names an icon that does not
    // exist and the last has an extension with no name before it. The first and the fourth remain,
    // in their given order.
    manager->DealHighlyPromotionMessages(Config({{"com.a", "TankRally.png", 1},
                                                 {manager->ownPackageId, "SkyPilots.png", 1},
                                                 {"com.c", "NoSuchIcon.png", 1},
                                                 {"com.d", "ZombieFarm.jpg", 2},
                                                 {"com.e", ".png", 1}},
                                                5));
    EXPECT_EQ(Packages(), (std::vector<std::string>{"com.a", "com.d"}));
    EXPECT_EQ(manager->showInterval, 5);
    EXPECT_EQ(startRecommented, true);
    // The extension is dropped and the resource folder put in front, so ZombieFarm.jpg is looked
    // up as HighlyPromotionIcon/ZombieFarm.
    EXPECT_EQ(manager->HighlyPromotionGameInfoList()[1].highlyGameIconTexture,
              "HighlyPromotionIcon/ZombieFarm");
    EXPECT_EQ(manager->GetMoreGameIconListWithOutSelf().size(), 2u);
}

TEST_F(Promotion, ABrokenConfigurationPromotesNothing) {
    // In turn: text that is not JSON, an interval that is not a number, and an object without
    // AdContent.
    for (const char* text :
         {"not json", R"({"ShowInterval": "x", "IsStartRecommented": "0", "AdContent": []})",
          R"({"ShowInterval": "3"})"}) {
        SCOPED_TRACE(text);
        manager->DealHighlyPromotionMessages(text);
        EXPECT_TRUE(manager->HighlyPromotionGameInfoList().empty());
        EXPECT_FALSE(manager->GetIconAdsMessageItem());
    }
}

TEST_F(Promotion, ThePanelPicksByWeight) {
    struct Case {
        int first, second;
        double ratio;  // second / first
    };
    for (const Case& c : {Case{1, 3, 3.0}, Case{2, 2, 1.0}}) {
        SCOPED_TRACE(std::to_string(c.first) + " : " + std::to_string(c.second));
        // A fixed seed gives the same picks on each run, so the tolerance below cannot fail by
        // chance from one run to the next.
        engine::Random::InitState(42);
        manager->DealHighlyPromotionMessages(
            Config({{"com.a", "TankRally.png", c.first}, {"com.b", "SkyPilots.png", c.second}}));
        int counts[2] = {0, 0};
        for (int i = 0; i < 8000; ++i) ++counts[manager->PickByWeight()];
        // Weights 1 and 3 share 8000 picks as about 2000 and 6000. The ratio may lie between 2.7
        // and 3.3.
        EXPECT_NEAR(static_cast<double>(counts[1]) / counts[0], c.ratio, c.ratio * 0.1);
    }
}

TEST_F(Promotion, TheIconWalksThroughTheListAndWraps) {
    manager->DealHighlyPromotionMessages(Config(
        {{"com.a", "TankRally.png", 1}, {"com.b", "SkyPilots.png", 1}, {"com.c", "ZombieFarm.png", 1}}));
    std::vector<std::string> shown;
    // Each call moves on by one entry, so the fourth call on three games is back at the first.
    // Each also sends a notice of true.
    for (int i = 0; i < 4; ++i) shown.push_back(manager->GetIconAdsMessageItem()->highlyGamePackageId);
    EXPECT_EQ(shown, (std::vector<std::string>{"com.a", "com.b", "com.c", "com.a"}));
    EXPECT_EQ(notices, (std::vector<bool>{true, true, true, true}));

    manager->DealHighlyPromotionMessages(Config({}));
    EXPECT_FALSE(manager->GetIconAdsMessageItem());
    EXPECT_FALSE(notices.back());
}

TEST_F(Promotion, TheShippedConfigurationPromotesFiveGames) {
    manager->configuration = "content/PromotionConfig.json";
    // The configuration is read when the component starts, on the first world step, so the path
    // has to be set before it.
    world.Step(1.f / 60);
    EXPECT_EQ(manager->HighlyPromotionGameInfoList().size(), 5u);
    EXPECT_EQ(manager->showInterval, 3);
    EXPECT_EQ(startRecommented, false);
}

}  // namespace
