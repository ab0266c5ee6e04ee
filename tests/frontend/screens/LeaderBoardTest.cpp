/*
 * Drives the leaderboard and profile windows through a running menu, tapping widgets by name and
 * comparing what they display with what the profile holds; the head index check alone calls its
 * function directly. SignedInMenu prepares the shared games service with short delays, starts the
 * menu and waits until the player is signed in. Its helpers then look widgets up below an open
 * window. Tests choose how much time passes: a couple of frames catch a window still waiting for
 * the service, while two seconds are enough for the answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "MainMenuFixture.h"
#include "engine/sdk/GamesServices.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frontend/screens/ChangeHeadPlane.h"
#include "frontend/screens/LeaderBoard.h"
#include "frontend/screens/LeaderBoardItem.h"
#include "frontend/screens/SelfProfile.h"
#include "frontend/services/ResourceManager.h"
#include "profile/ArchiveCloudProfile.h"
#include "profile/ProfileTestSupport.h"

namespace {

using Mode = engine::GamesServicesSettings::Mode;

// A digit counts by its value, not its character code: '7' has code 55, and 55 mod 9 would give 1
// where 7 is expected. Other characters count by their code. A result of 0 becomes 1, and an empty
// id gives 1 as well.
TEST(LeaderBoardItem, HeadPicturesComeFromTheLastCharacterOfTheUserId) {
    struct Case {
        std::string id;
        int heads;
        int shown;
    };
    const Case cases[] = {
        {"g123457", 9, 7},                     // 7 mod 9
        {"g123459", 9, 1},                     // 9 mod 9 is 0, shown as 1
        {"g12345a", 9, 7},                     // 'a' is 97, 97 mod 9 = 7
        {"g123450", 9, 1}, {"g123458", 0, 8},  // no head pictures: the value itself
        {"", 9, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeaderBoardItem::HeadIndexForUserId(c.id, c.heads), c.shown)
            << "'" << c.id << "' " << c.heads;
}

// The menu with a signed-in player whose cloud folder is the test's own.
class SignedInMenu {
public:
    // The order matters: the service gets its mode, folder and delays before StartServices, and
    // the cloud profile is installed before the menu opens. The two seconds at the end leave ample
    // room for the 0.2 s sign-in.
    SignedInMenu() {
        engine::GamesServices::Instance().Reset(
            {.mode = Mode::Ok, .cloudDir = cloud.path, .signInSeconds = 0.2, .answerSeconds = 0.2});
        m.StartServices();
        GamesServicesManager::Instance->SetProfile(std::make_unique<ArchiveCloudProfile>());
        engine::SettingsStore::Current().SetString(MapChoosePlane::kDay1BonusKey, "true");
        m.OpenAndSettle();
        m.Seconds(2);
    }
    // Throws instead of using ASSERT_*, which works only in functions returning void. GoogleTest
    // reports the exception as a failure, so a missing widget ends the test with its name rather
    // than with a null dereference.
    engine::GameObject& In(UIType type, const char* name) {
        UIBaseWindow* window = m.menu.Window(type);
        if (!window) throw std::runtime_error("window not open");
        auto* g = GameUtility::FindDeepChild<engine::GameObject>(&window->transform(), name);
        if (!g) throw std::runtime_error(std::string("no ") + name);
        return *g;
    }
    // The named object must itself carry an engine::Text, since the component is dereferenced
    // directly.
    std::string TextOf(UIType type, const char* name) {
        return In(type, name).GetComponent<engine::Text>()->text;
    }

    // Declared before the menu, so it is built first and destroyed last: the folder is still there
    // while the menu shuts down.
    profile_test::TempDir cloud;
    menutest::MainMenu m;
};

// The first opening shows the head-shot tab loading until its board arrives, then the rows with
// medals on ranks 1 to 3; the player, below the top 25, sees "--" with his own totals; the kill
// tab then shows at once.
TEST(LeaderBoard, FirstOpeningLoadsThenListsTheBoards) {
    SignedInMenu s;
    ASSERT_TRUE(GamesServicesManager::Instance->Authenticated()) << "the menu signs in at start";
    // Gives the self row a total that differs between the tabs: 2 head shots, while kills are left
    // untouched and read 0 later on.
    s.m.profile().SetHeadshotNum(2);
    s.m.Tap(MapChoosePlane::kLeaderBoardBtn);
    // Two frames are too few for the 0.2 s answer, so the window is caught while still loading.
    s.m.Frames(2);
    ASSERT_TRUE(s.m.menu.Shown(UIType::LeaderBoard));
    EXPECT_TRUE(s.In(UIType::LeaderBoard, "DownLoadLeaderBoardTips").activeInHierarchy());
    EXPECT_FALSE(s.In(UIType::LeaderBoard, "SelfRankItem").activeInHierarchy());

    s.m.Seconds(2);
    EXPECT_FALSE(s.In(UIType::LeaderBoard, "DownLoadLeaderBoardTips").activeInHierarchy());
    EXPECT_FALSE(s.In(UIType::LeaderBoard, "NullLeaderboardTips").activeInHierarchy());
    engine::Transform& rows = s.In(UIType::LeaderBoard, "LeaderBoardItemContent").transform();
    // Fatal, because the loop below takes children by index. Row k carries rank k + 1, so k < 3
    // covers the three medal ranks.
    ASSERT_EQ(rows.ChildCount(), GamesServicesManager::kTopScores);
    for (int k = 0; k < 5; ++k) {
        engine::Transform* row = rows.GetChild(k);
        SCOPED_TRACE(k);
        EXPECT_EQ(GameUtility::FindDeepChild<engine::Text>(row, "Text_Rank")->text, std::to_string(k + 1));
        EXPECT_EQ(GameUtility::FindDeepChild<engine::GameObject>(row, "Image_Rank")->activeSelf(), k < 3);
    }
    EXPECT_EQ(s.TextOf(UIType::LeaderBoard, "Text_SelfRank"), LeaderBoard::kAbsentRank);
    EXPECT_EQ(s.TextOf(UIType::LeaderBoard, "Text_SelfKillNum"), "2");
    EXPECT_EQ(s.TextOf(UIType::LeaderBoard, "Text_SelfName"), s.m.profile().GetSelfName());

    s.m.menu.Tap(s.In(UIType::LeaderBoard, "GloabalKillShotBtn"));
    // One frame leaves no time for another 0.2 s answer. With no loading text after it, the kill
    // board must already have been fetched along with the first one.
    s.m.Frames(1);
    EXPECT_EQ(LeaderBoard::Instance->CurrentType(), LeaderBoardType::Kill);
    EXPECT_FALSE(s.In(UIType::LeaderBoard, "DownLoadLeaderBoardTips").activeInHierarchy());
    EXPECT_EQ(s.TextOf(UIType::LeaderBoard, "Text_SelfKillNum"), "0");
    // The same container is refilled when the tab changes, so the reference taken earlier now
    // leads to the kill rows.
    const std::string topKill =
        GameUtility::FindDeepChild<engine::Text>(rows.GetChild(0), "Text_KillNum")->text;
    EXPECT_GT(std::stoll(topKill), 1000) << "the seeded kill board";

    // The service's own screen lists the head-shot board, the one it keeps as its default.
    s.m.menu.Tap(s.In(UIType::LeaderBoard, "orginalBtn"));
    s.m.Frames(1);
    const auto& screen = engine::GamesServices::Instance().LeaderboardScreen();
    ASSERT_GT(screen.size(), 10u);
    EXPECT_EQ(screen[0], "Skirmish - Total head shots");
    // Entry 0 is the title and the rows follow it; rfind with position 0 tests whether the text
    // starts with "1. ".
    EXPECT_EQ(screen[1].rfind("1. ", 0), 0u) << screen[1];
    // This view sits in the persistent scene and not below a menu window, so In cannot reach it.
    engine::GameObject* view = s.m.world().PersistentScene().Find("GamesServicesLeaderboard");
    ASSERT_NE(view, nullptr);
    s.m.menu.Tap(*GameUtility::FindDeepChild<engine::GameObject>(&view->transform(), "Button_Close"));
    s.m.Frames(2);
    EXPECT_TRUE(engine::GamesServices::Instance().LeaderboardScreen().empty());
    EXPECT_EQ(s.m.world().PersistentScene().Find("GamesServicesLeaderboard"), nullptr);
}

// Two characters are too few and three are enough. The typed text is judged while the window is
// open, by counter and colour, but the profile is read after closing: a rejected name leaves the
// former one in place.
TEST(SelfProfile, NamesAreStoredOnlyWhenValid) {
    struct Case {
        const char* typed;
        bool valid;
    };
    for (const Case& c : {Case{"Al", false}, Case{"Ana", true}}) {
        SCOPED_TRACE(c.typed);
        // A new menu for each case, so the name stored by one cannot become the starting name of
        // the next.
        SignedInMenu s;
        const std::string before = s.m.profile().GetSelfName();
        s.m.Tap(MapChoosePlane::kSelfInfoBtn);
        s.m.Frames(2);
        ASSERT_TRUE(s.m.menu.Shown(UIType::SelfProfile));
        EXPECT_EQ(s.TextOf(UIType::SelfProfile, "Text_GlobalKillNum"), SelfProfile::kNoTotal);
        auto* field =
            s.In(UIType::SelfProfile, "InputField_SelfNameInputField").GetComponent<engine::InputField>();
        EXPECT_EQ(field->text(), before);
        field->SetText(c.typed);
        engine::Text* length = s.In(UIType::SelfProfile, "Text_LengthTips").GetComponent<engine::Text>();
        EXPECT_EQ(length->text, std::to_string(std::string(c.typed).size()) + "/24");
        // White and red both have full red; the green channel tells them apart, near 1 for white
        // and near 0 for red.
        EXPECT_EQ(length->color.g > 0.9f, c.valid) << "white when valid, red when not";
        s.m.menu.Tap(s.In(UIType::SelfProfile, "Button_Close"));
        s.m.Seconds(1);
        EXPECT_EQ(s.m.profile().GetSelfName(), c.valid ? std::string(c.typed) : before);
        if (c.valid) {
            EXPECT_EQ(s.m.Widget(MapChoosePlane::kSelfNameTxt).GetComponent<engine::Text>()->text, c.typed)
                << "the main menu's header follows";
        }
    }
}

// The stored head index counts from 1 and the grid's children from 0: index 4 is child 3, and
// choosing child 6 stores 7.
TEST(SelfProfile, TheHeadChooserStoresOnlyAChange) {
    SignedInMenu s;
    s.m.profile().SetSelfHeadSpriteIndex(4);
    s.m.Tap(MapChoosePlane::kSelfInfoBtn);
    s.m.Frames(2);
    // Created after the index was set to 4, so that this preparation is not among the recorded
    // events.
    profile_test::EventLog events;
    s.m.menu.Tap(s.In(UIType::SelfProfile, "Button_ChangeSelfHead"));
    s.m.Frames(2);
    engine::Transform& grid = s.In(UIType::SelfProfile, "GridLayoutGroup_HeadImageContainer").transform();
    ASSERT_EQ(grid.ChildCount(), static_cast<int>(ResourceManager::GetInstance().GetHeadSprites().size()));
    EXPECT_TRUE(
        GameUtility::FindDeepChild<engine::GameObject>(grid.GetChild(3), "Image_Choose")->activeSelf());
    s.m.menu.Tap(s.In(UIType::SelfProfile, "Button_Back"));
    s.m.Frames(2);
    EXPECT_TRUE(events.entries.empty()) << "the same head again stores nothing";

    s.m.menu.Tap(s.In(UIType::SelfProfile, "Button_ChangeSelfHead"));
    s.m.Frames(2);
    s.m.menu.Tap(*GameUtility::FindDeepChild<engine::GameObject>(grid.GetChild(6), "Button_Choose"));
    s.m.Frames(1);
    // The mark moves as soon as a head is tapped, before Button_Back leaves the chooser.
    EXPECT_TRUE(
        GameUtility::FindDeepChild<engine::GameObject>(grid.GetChild(6), "Image_Choose")->activeSelf());
    EXPECT_FALSE(
        GameUtility::FindDeepChild<engine::GameObject>(grid.GetChild(3), "Image_Choose")->activeSelf());
    s.m.menu.Tap(s.In(UIType::SelfProfile, "Button_Back"));
    s.m.Frames(2);
    EXPECT_EQ(s.m.profile().GetSelfHeadSpriteIndex(), 7);
    // The log has run since before the first visit, so a single entry proves that the two visits
    // together stored once.
    EXPECT_EQ(events.entries, std::vector<std::string>{"self info"});
}

}  // namespace
