/*
 * Drives the team challenge of the map screen through a scripted menu and checks what a player
 * sees against what the profile stores. Every test follows the same order: build a fresh
 * RewardMenu, write wins, ownership or a time limit into it, then open the team tab, so that the
 * panel first shows with that state in place. Scripts passed to Run tap widgets, wait, and return
 * the queried texts and visibility as lines to compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "frontend/screens/CharacterPlane.h"
#include "frontend/screens/MapTeamLevelPlane.h"
#include "frontend/screens/RewardMenuFixture.h"
#include "profile/CharacterManager.h"

namespace {

using rewardtest::RewardMenu;

// The reward list of the template, in order.
const std::vector<std::string> kPrizes = {"Ghost", "Phantom", "Spectre", "Warlord"};

// Returns a reference into the menu's own list, so setting `owned` on the result changes the
// character the panel sees. An unknown name throws, which ends the test instead of letting it go
// on with a wrong item.
CharacterItem& Character(RewardMenu& m, const std::string& name) {
    for (CharacterItem& c : m.characters->characters)
        if (c.displayName == name) return c;
    throw std::runtime_error("no character " + name);
}

// Takes the first plane found, or null when there is none, so callers assert before using it.
MapTeamLevelPlane* Challenge(RewardMenu&) {
    for (MapTeamLevelPlane* p : engine::GameObject::FindObjectsOfType<MapTeamLevelPlane>()) return p;
    return nullptr;
}

// The map screen's team tab, where the challenge is.
void OpenTeamTab(RewardMenu& m) {
    RewardMenu::Store().SetString("Day1Bonus", "true");
    m.OpenAndSettle();
    // The last wait is longer than a second because an ended period is noticed only within a
    // second of showing.
    m.Run("tap Menu_Map\nwait 1\ntap Button_Team\nwait 1.2");
}

// The challenge as a player finds it with the wins and prizes stored: what it shows, and what
// claiming does.
TEST(MapTeamLevelPlane, ShowsTheWinsAndThePrizeAndClaimsIt) {
    struct Case {
        const char* what;
        std::vector<std::string> owned;
        int wins;
        std::string before;
        float bar;
        std::string claim;
        int ticketsAfter;
        int indexAfter;
    };
    // The bar grows by 22.4 per win and does not stop at the goal: 10 wins give 224 and 12 give
    // 268.8. An `indexAfter` of -1 means that no character prize is left.
    const std::vector<Case> cases = {
        {"fresh profile, the first prize owned: the second is offered",
         {"Ghost"},
         0,
         "text Text_Wins = 0/10\nshown Image_Reward = true\nshown RewardTicket = false\n",
         0,
         "",
         0,
         1},
        {"12 wins read 12/10 and claim the first prize",
         {},
         12,
         "text Text_Wins = 12/10\nshown Image_Reward = true\nshown RewardTicket = false\n",
         268.8f,
         "text Text_RecieveNum = Ghost\nshown Image_Character = true\n",
         0,
         1},
        {"all owned: ten tickets, claimed with 10 wins", kPrizes, 10,
         "text Text_Wins = 10/10\nshown Image_Reward = false\nshown RewardTicket = true\n", 224,
         "text Text_RecieveNum = X10\nshown Image_Ticket = true\n", 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RewardMenu m;
        for (const std::string& name : c.owned) Character(m, name).owned = true;
        m.profile().SetTeamWins(c.wins);
        OpenTeamTab(m);
        MapTeamLevelPlane* plane = Challenge(m);
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(m.Run("text Text_Wins\nshown Image_Reward\nshown RewardTicket"), c.before);
        EXPECT_FLOAT_EQ(plane->_completeSlider->sizeDelta.x, c.bar);
        const std::string clock = m.Run("text Text_LimitTime");
        // The waits use up a few seconds of the new period, so up to ten seconds less than 24
        // hours is accepted.
        EXPECT_TRUE(clock == "text Text_LimitTime = 24:00:00\n" ||
                    clock.rfind("text Text_LimitTime = 23:59:5", 0) == 0)
            << clock;
        // With nothing to claim, opening the tab alone must have moved the index past the owned
        // first prize, from Ghost to 1.
        if (c.claim.empty()) {
            EXPECT_EQ(m.profile().GetTeamWinsRewardIndex(), c.indexAfter);
            continue;
        }
        // The expected text also picks the picture to query: one that mentions "Ticket" asks for
        // Image_Ticket, any other for Image_Character.
        EXPECT_EQ(m.Run("tap Button_GetReward\nwait 1\ntext Text_RecieveNum\nshown " +
                        std::string(c.claim.find("Ticket") != std::string::npos ? "Image_Ticket"
                                                                                : "Image_Character")),
                  c.claim);
        // A claim clears the wins instead of taking off ten, so 12 wins leave 0, not 2.
        EXPECT_EQ(m.profile().GetTeamWins(), 0);
        EXPECT_EQ(m.profile().GetPlayerTickets(), c.ticketsAfter);
        EXPECT_EQ(m.profile().GetTeamWinsRewardIndex(), c.indexAfter);
        EXPECT_EQ(m.profile().GetTeamWinsReward(), 0);
        if (c.indexAfter == 1) {
            EXPECT_TRUE(Character(m, "Ghost").owned);
            // Looks at the saved ownership string as well as the list in memory.
            EXPECT_NE(RewardMenu::Store().GetString(CharacterManager::kOwnershipKey).find('1'),
                      std::string::npos);
        }
        m.Run("tap Button_Close\nwait 1");
        // The panel under the closed reward window must show the reset count without the tab being
        // opened again.
        EXPECT_EQ(m.Run("text Text_Wins"), "text Text_Wins = 0/10\n");
    }
}

// A period that ended while the panel was hidden, or whose end cannot be read, is over: within a
// second of showing, wins are forfeited and a new 24-hour period runs.
TEST(MapTeamLevelPlane, APeriodThatEndedWhileHiddenStartsAgainOnShowing) {
    // The first limit lies 13 hours before the menu's clock, which stands at about 09:00 on
    // 2027-03-10; the second does not parse as a date.
    for (const char* stored : {"2027-03-09 20:00:00", "half past never"}) {
        SCOPED_TRACE(stored);
        RewardMenu m;
        m.profile().SetTeamTimeLimit(stored);
        m.profile().SetTeamWins(7);
        OpenTeamTab(m);
        EXPECT_EQ(m.Run("text Text_Wins"), "text Text_Wins = 0/10\n");
        EXPECT_EQ(m.profile().GetTeamWins(), 0);
        // Sixteen characters keep the date, hour and minute and drop the seconds, which depend on
        // the waits.
        EXPECT_EQ(m.profile().GetTeamTimeLimit().substr(0, 16), "2027-03-11 09:00");
    }
}

// Short of the wins, the claim button shows the character prize on the character screen.
TEST(MapTeamLevelPlane, ShortOfTheWinsTheClaimOpensTheCharacterScreen) {
    RewardMenu m;
    m.profile().SetTeamWins(5);
    OpenTeamTab(m);
    m.Run("tap Button_GetReward\nwait 1");
    EXPECT_EQ(m.controller().GetCurrentUIType(), UIType::CharacterPlane);
    ASSERT_NE(CharacterPlane::Instance.Get(), nullptr);
    ASSERT_NE(CharacterPlane::Instance->CurrentItem(), nullptr);
    EXPECT_EQ(CharacterPlane::Instance->CurrentItem()->displayName, "Ghost") << "the first prize is shown";
    // Looking at the prize costs nothing: the five wins stay and the period goes on.
    EXPECT_EQ(m.profile().GetTeamWins(), 5);
}

}  // namespace
