/*
 * Checks the counter that shows a player's money and tickets, driving it through the profile's own
 * calls and reading back the text on screen. Make builds a counter in the test's world, the
 * profile's UseMoney and UseTickets change the balances, and Run steps the world a frame at a time
 * and collects the number shown after each. The profile is a singleton, so a test sets its
 * balances before Make: enabling the counter is what copies them to the texts. Money then counts
 * over several frames, while tickets jump straight to their new value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "frontend/screens/AssetCoin.h"
#include "frontend/services/ServicesTestSupport.h"
#include "profile/ArchiveData.h"

namespace {

constexpr float kFrame = 1.f / 60;

// A counter as the menus place it: texts "Text_Num" and "Ticket_Num" under it.
class Counter : public ::testing::Test {
protected:
    // The root stays inactive until both texts and the component are in place, so enabling finds a
    // complete counter. `money` and `tickets` point at the counter made last; a second Make
    // redirects them.
    AssetCoin* Make() {
        engine::GameObject* root = world.ActiveScene().CreateGameObject("AssetCoin");
        root->SetActive(false);
        money = world.ActiveScene()
                    .CreateGameObject(AssetCoin::kCoinNumName, &root->transform())
                    ->AddComponent<engine::Text>();
        tickets = world.ActiveScene()
                      .CreateGameObject(AssetCoin::kTicketsName, &root->transform())
                      ->AddComponent<engine::Text>();
        AssetCoin* coin = root->AddComponent<AssetCoin>();
        root->SetActive(true);
        return coin;
    }
    int Shown() const { return std::stoi(money->text); }
    // The money shown after each of the next `n` frames.
    std::vector<int> Run(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            world.Step(kFrame);
            out.push_back(Shown());
        }
        return out;
    }
    ArchiveData& Profile() { return ArchiveData::GetInstance(); }

    // Declared before the world, so it is built first and outlives the world when the members are
    // destroyed in reverse order.
    services_test::FreshProfile profile;
    engine::World world;
    engine::Text* money = nullptr;
    engine::Text* tickets = nullptr;
};

TEST_F(Counter, ShowsBothBalancesWhenEnabled) {
    Profile().SetPlayerMoney(4200);
    Profile().SetPlayerTickets(7);
    Make();
    EXPECT_EQ(money->text, "4200");
    EXPECT_EQ(tickets->text, "7");
}

// A money change shows the old balance at once and counts to the new one a step a frame.
TEST_F(Counter, AMoneyChangeCountsFromTheOldBalanceToTheNew) {
    struct Case {
        const char* what;
        int from, to;
        int frames;  // until the new balance shows
        int step;    // the first step's size
    };
    // A step is the difference divided by 50 and rounded up: 75 / 50 = 1.5 gives 2, so 37 steps
    // make 74 and the 38th lands on 1075. Downward, -1.5 rounds to -1 and takes 75 frames; -1 / 50
    // rounds to 0, which would never arrive, so the count lands at once.
    const std::vector<Case> cases = {
        {"up 2500: 50 frames of 50", 1000, 3500, 50, 50},
        {"down 2500: 50 frames of -50", 3500, 1000, 50, -50},
        {"up 75: steps of 2 rounded up, the last lands", 1000, 1075, 38, 2},
        {"down 75: steps of -1 (rounded up toward zero)", 1075, 1000, 75, -1},
        {"up 1", 1000, 1001, 1, 1},
        {"down 1: a zero step lands at once", 1000, 999, 1, -1},
        {"clamped at zero", 300, 0, 50, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Profile().SetPlayerMoney(c.from);
        AssetCoin* coin = Make();
        // UseMoney takes the amount spent, so a rise is a negative spend: 1000 to 3500 passes
        // -2500.
        Profile().UseMoney(c.from - c.to);
        EXPECT_EQ(Shown(), c.from) << "at once";
        const std::vector<int> shown = Run(c.frames + 5);
        EXPECT_EQ(shown.front(), c.from + c.step);
        // With a single frame there is no earlier entry, and the unsigned index 1 - 2 would wrap
        // round.
        if (c.frames > 1) {
            EXPECT_NE(shown[static_cast<size_t>(c.frames) - 2], c.to) << "one frame early";
        }
        EXPECT_EQ(shown[static_cast<size_t>(c.frames) - 1], c.to);
        EXPECT_EQ(shown.back(), c.to) << "and stays";
        for (size_t i = 1; i < shown.size(); ++i)
            EXPECT_TRUE(c.to > c.from ? shown[i] >= shown[i - 1] : shown[i] <= shown[i - 1]) << "frame " << i;
        EXPECT_EQ(coin->currentDisplay, c.to);
        // The old counter goes, and a frame passes, before the next case makes its own in the same
        // world.
        engine::Destroy(&coin->gameObject());
        world.Step(kFrame);
    }
}

TEST_F(Counter, TheFirstStepsOfACountUp) {
    Profile().SetPlayerMoney(1000);
    Make();
    Profile().UseMoney(-2500);
    EXPECT_EQ(Run(4), (std::vector<int>{1050, 1100, 1150, 1200}));
}

// Two changes close together count side by side; the text ends on the target of the count that
// ends last, even when that is not the balance.
TEST_F(Counter, TheCountThatEndsLastHasTheLastWord) {
    struct Case {
        const char* what;
        int second;  // the second change's credit, 5 frames into the first count (1000 -> 3500)
        int shownAtEnd;
    };
    // A credit of 2400 starts at frame 5 and ends at frame 55, after the first count's 50, so 5900
    // stays. A credit of 1 lands in one frame; the first count then runs on to 3500 while the
    // balance is 3501.
    for (const Case& c : {Case{"a longer second count: the balance", 2400, 5900},
                          Case{"a second count shorter than the first: the first's target", 1, 3500}}) {
        SCOPED_TRACE(c.what);
        Profile().SetPlayerMoney(1000);
        AssetCoin* coin = Make();
        Profile().UseMoney(-2500);
        Run(5);
        Profile().UseMoney(-c.second);
        Run(120);
        EXPECT_EQ(Shown(), c.shownAtEnd);
        EXPECT_EQ(Profile().GetPlayerMoney(), 3500 + c.second);
        engine::Destroy(&coin->gameObject());
        world.Step(kFrame);
    }
}

TEST_F(Counter, TicketsFollowTheirEventAndNothingIsHeardWhileHidden) {
    Profile().SetPlayerMoney(500);
    Profile().SetPlayerTickets(1);
    AssetCoin* coin = Make();
    Profile().UseTickets(-3);
    EXPECT_EQ(tickets->text, "4");
    coin->gameObject().SetActive(false);
    Profile().UseTickets(1);
    Profile().UseMoney(-500);
    // Sixty frames outlast a 50-frame count, so a hidden counter that still listened would show
    // 1000 by now.
    Run(60);
    EXPECT_EQ(tickets->text, "4");
    EXPECT_EQ(money->text, "500");
    coin->gameObject().SetActive(true);
    EXPECT_EQ(tickets->text, "3") << "enabling shows the balances as stored";
    EXPECT_EQ(money->text, "1000");
}

TEST_F(Counter, ACounterWithoutItsMoneyTextIsBrokenContent) {
    engine::GameObject* bare = world.ActiveScene().CreateGameObject("AssetCoin");
    EXPECT_THROW(bare->AddComponent<AssetCoin>(), engine::ContentError);
}

}  // namespace
