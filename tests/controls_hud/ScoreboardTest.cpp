/*
 * Checks the scoreboard that shows while the info button or its key is held. The tests set up a
 * match through the HUD fixture, write kills and scores straight into the game controller, press,
 * and then read the rows by their path in the panel. Because rows are filled from the controller's
 * state, values have to be set before the press. A separate table test covers how a bot's name
 * picks its head picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "controls_hud/KillInfoPlaneItem.h"
#include "controls_hud/PointDown.h"
#include "engine/input/TouchKit.h"
#include "frontend/services/ResourceManager.h"
#include "profile/ArchiveData.h"

using namespace hudtest;

namespace {

// The last character's value is taken modulo the number of pictures and a result of 0 is raised to
// 1. Emma with 9 pictures gives 97 mod 9, which is 7. A count of 0 skips the division and returns
// the value as it is.
TEST(ScoreboardHeads, ABotsHeadPictureComesFromTheLastCharacterOfItsName) {
    struct Case {
        std::string name;
        int pictures;
        int index;
    };
    const std::vector<Case> cases = {
        {"Player17", 9, 7},                  // a digit counts by its value
        {"Emma", 9, 7},                      // 'a' is 97
        {"Liam", 9, 1},                      // 'm' is 109
        {"Andy", 9, 4},                      // 'y' is 121
        {"Player90", 9, 1},                  // 0 becomes 1
        {"Mia", 4, 1},                       // 97 mod 4
        {"Player12", 2, 1},                  // 2 mod 2 is 0, so 1
        {"Zoë", 9, 1},                       // outside ASCII counts as 63, and 63 mod 9 is 0
        {"Zoë", 10, 3},     {"Mia", 0, 97},  // no pictures: the value itself
    };
    for (const Case& k : cases)
        EXPECT_EQ(KillInfoPlaneItem::HeadIndexForName(k.name, k.pictures), k.index)
            << k.name << " of " << k.pictures;
}

class Scoreboard : public HudScene {
protected:
    // Press and Release use the same pointer id and the same spot, so the panel can be checked
    // while the finger is still down.
    void Press() { events->PointerDown(0, CentreOf("Button_Info")); }
    void Release() { events->PointerUp(0, CentreOf("Button_Info")); }
    KillInfoPlaneItem* Row(const std::string& path) const {
        return Get<KillInfoPlaneItem>("KillInfoPlane/" + path);
    }
    // Turns a picture index into the sprite path that a row's image carries, so the two can be
    // compared directly.
    static std::string Head(int index) { return ResourceManager::GetInstance().GetHeadSprite(index).path; }
};

TEST_F(Scoreboard, HoldingTheButtonShowsBothTeamsRankedWithTheirHeadPictures) {
    ArchiveData::GetInstance().SetSelfHeadSpriteIndex(4);
    GameController* c = Deathmatch(true);
    // Player 2 with 5 kills goes above player 0 with 3 in the first half. Player 6 leads the
    // second half with 2, although both of them have more, because each side is ranked by itself.
    c->all_players[2].kills = 5;
    c->all_players[0].kills = 3;
    c->all_players[0].deaths = 1;
    c->all_players[6].kills = 2;
    c->team1Kills = 8;
    // The team scores are set apart from the players' kills: side 2 shows 6 although only 2 kills
    // were given to its players here, so the head line must come from the team counters.
    c->team2Kills = 6;
    Press();
    ASSERT_TRUE(Shown("KillInfoPlane"));
    EXPECT_TRUE(Shown("KillInfoPlane/TeamObj"));
    EXPECT_FALSE(Shown("KillInfoPlane/SoloObj"));
    EXPECT_EQ(TextOf("KillInfoPlane/TeamObj/Team1Head/Score"), "8");
    EXPECT_EQ(TextOf("KillInfoPlane/TeamObj/Team2Head/Score"), "6");

    KillInfoPlaneItem* top = Row("TeamObj/Team1_Row0");
    EXPECT_EQ(top->playerName->text, c->all_players[2].name);
    EXPECT_EQ(top->playerRank->text, "1");
    EXPECT_EQ(top->playerKill->text, "5");
    EXPECT_FALSE(top->zijiImg->activeSelf());
    // The 9 is the number of head pictures the panel is expected to use; a different count there
    // would change the index for most names.
    EXPECT_EQ(top->playerHead->sprite, Head(KillInfoPlaneItem::HeadIndexForName(c->all_players[2].name, 9)));

    KillInfoPlaneItem* me = Row("TeamObj/Team1_Row1");
    EXPECT_EQ(me->playerName->text, c->all_players[0].name + "(YOU)");
    EXPECT_EQ(me->playerRank->text, "2");
    EXPECT_EQ(me->playerDeath->text, "1");
    EXPECT_TRUE(me->zijiImg->activeSelf());
    // A bot's picture follows from its name, but the player's comes from the index stored in the
    // profile at the start of the test.
    EXPECT_EQ(me->playerHead->sprite, Head(4)) << "the profile's own picture";

    EXPECT_EQ(Row("TeamObj/Team2_Row0")->playerName->text, c->all_players[6].name)
        << "side 2 in its own half";
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Shown("KillInfoPlane/TeamObj/Team2_Row" + std::to_string(i)));

    Release();
    EXPECT_FALSE(Shown("KillInfoPlane"));
}

TEST_F(Scoreboard, ASoloMatchListsEveryoneInOneRankingAndHidesEmptyRows) {
    GameController* c = Deathmatch(false);
    c->all_players[4].kills = 9;
    Press();
    EXPECT_TRUE(Shown("KillInfoPlane/SoloObj"));
    EXPECT_FALSE(Shown("KillInfoPlane/TeamObj"));
    // The head line shows the leader's kills, here the 9 given to player 4, who also takes the
    // first row.
    EXPECT_EQ(TextOf("KillInfoPlane/SoloObj/SoloHead/SoloMax"), "9");
    EXPECT_EQ(TextOf("KillInfoPlane/SoloObj/SoloHead/SoloWin"), "/15");
    EXPECT_EQ(Row("SoloObj/Solo_Row0")->playerName->text, c->all_players[4].name);
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Shown("KillInfoPlane/SoloObj/Solo_Row" + std::to_string(i)));
    Release();

    // Before the bots arrive the ranking holds the player alone.
    c->all_players.resize(1);
    // The second press has to rebuild the ranking: row 1 was visible during the first one and must
    // be hidden now that the list has a single player.
    Press();
    EXPECT_TRUE(Shown("KillInfoPlane/SoloObj/Solo_Row0"));
    EXPECT_FALSE(Shown("KillInfoPlane/SoloObj/Solo_Row1"));
}

TEST_F(Scoreboard, OpeningItPutsAwayTheNoTimeHint) {
    Deathmatch(true);
    Child("NoTimeTips")->SetActive(true);
    Press();
    EXPECT_FALSE(Shown("NoTimeTips"));
}

TEST_F(Scoreboard, WithoutADeathmatchThePressDoesNothing) {
    Mission(false);
    // The handler is called directly, so the refusal has to come from the handler and does not
    // depend on the button being reachable in a mission.
    Get<PointDown>("Button_Info")->OnPlayerInfoEnter();
    EXPECT_FALSE(Shown("KillInfoPlane"));
}

TEST_F(Scoreboard, TheScoreboardKeyShowsItWhileHeld) {
    engine::TouchKit& kit = engine::TouchKit::Install(world);
    Deathmatch(true);
    // The key arrives through the touch kit instead of a pointer event, so a step runs before each
    // check. Press and release carry the same source name.
    kit.PressButton(PointDown::kScoreboardButton, "key:tab");
    Step();
    EXPECT_TRUE(Shown("KillInfoPlane"));
    // Ten more steps without a release show that the panel follows the held state and does not
    // close or toggle by itself.
    Step(10);
    EXPECT_TRUE(Shown("KillInfoPlane"));
    kit.ReleaseButton(PointDown::kScoreboardButton, "key:tab");
    Step();
    EXPECT_FALSE(Shown("KillInfoPlane"));
}

}  // namespace
