/*
 * Drives the map choice screen through its fixture and compares what the player sees with what the
 * game would then play. The usual path is to fill the archive, open the screen, press named
 * objects, let time pass, then read texts, visibility, the archive and the GameConst singleton.
 * That order matters: the window takes its mode, map and level from the archive on opening, and
 * scrolling, preselection and videos need time before their result can be read. Mission,
 * FirstLocked and TitleListHeight gather panel state for the tests; the later ones reach on to the
 * loading window, the menu and a button built from JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MapScreenFixture.h"
#include "engine/core/ContentError.h"
#include "engine/core/PrefabLoader.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "frontend/screens/MapChooseBtn.h"
#include "frontend/screens/MapNormalLevelPlane.h"

using namespace mapscreentest;
using Mode = MapLevelPlane::MapMode;

namespace {

// What the mission panel shows for the chosen level.
struct MissionView {
    int chosen = -1;
    std::string gold;
    bool ticketShown = false;
    std::string tickets;
};

// Reads the panel in one pass. The loop runs over all twenty levels instead of stopping at the
// first chosen one, so that a second choice effect is reported; the later index then wins in the
// result. The check has to be an EXPECT, since a gtest ASSERT can only be used in a function that
// returns void.
MissionView Mission(const MapScreen& screen) {
    MissionView v;
    for (int k = 0; k < 20; ++k)
        if (screen.LevelChosen(k)) {
            EXPECT_EQ(v.chosen, -1) << "two levels wear the choice effect";
            v.chosen = k;
        }
    v.gold = screen.TextOf("Text_GoldReward");
    v.ticketShown = screen.ShownOnScreen("TicketReward");
    v.tickets = screen.TextOf("Text_TicketReward");
    return v;
}

// Returns the lowest index whose level is locked. With progress 4, levels 0 to 4 are open and the
// result is 5; with all twenty open it is 20, one past the last index, and the case table below
// uses that same number.
int FirstLocked(const MapScreen& screen) {
    for (int k = 0; k < 20; ++k)
        if (screen.LevelLocked(k)) return k;
    return 20;
}

// The list scrolls by moving its own anchored position, so y is the scroll offset: 0 with the list
// at its start, and 688 at the furthest position the cases below expect.
float TitleListHeight(const MapScreen& screen) {
    return screen.Get("TitleList").GetComponent<engine::RectTransform>()->anchoredPosition.y;
}

}  // namespace

// A first run: the map screen opens on the missions, on the first mission map, its first level
// chosen with its reward, and no ticket marker.
TEST(MapScreen, AFirstRunOpensOnTheFirstLevelOfTheFirstMission) {
    MapScreen screen;
    MapLevelPlane* plane = screen.OpenMapScreen();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->_currentMode, Mode::Normal);
    EXPECT_TRUE(screen.ShownOnScreen("MissionPanel"));
    EXPECT_FALSE(screen.ShownOnScreen("TeamPanel"));
    EXPECT_FALSE(screen.ShownOnScreen("SoloPanel"));
    EXPECT_TRUE(screen.ShownOnScreen("Button_Normal/Highlight"));
    EXPECT_FALSE(screen.ShownOnScreen("Button_Team/Highlight"));
    EXPECT_TRUE(screen.ShownOnScreen("NormalMap0/Image_Selected"));
    EXPECT_FALSE(screen.ShownOnScreen("NormalMap1/Image_Selected"));
    EXPECT_EQ(screen.archive.GetChooseNormalMapName(), "NormalMap0");
    EXPECT_EQ(GameConst::GetInstance().currentMapName, "NormalMap0");
    EXPECT_EQ(GameConst::GetInstance().currentNormalMapLevel, 0);
    const MissionView v = Mission(screen);
    EXPECT_EQ(v.chosen, 0);
    EXPECT_EQ(screen.TextOf("Level_0/Text"), "1-1");
    EXPECT_EQ(v.gold, "x500");
    EXPECT_FALSE(v.ticketShown);
    EXPECT_EQ(FirstLocked(screen), 1);
    EXPECT_EQ(screen.TextOf("NormalMap0/Text_Complete"), "0%");
    EXPECT_TRUE(screen.ShownOnScreen("PointerPlay")) << "nobody has played yet";
}

// The map's progress chooses the level (the highest open one), locks the rest and prices the
// preview; the list scrolls to the map.
TEST(MapScreen, TheProgressOfAMissionMapChoosesItsLevelAndPricesIt) {
    struct Case {
        int map;
        int progress;
        int chosen;
        const char* label;
        const char* gold;
        const char* tickets;  // null: no ticket marker
        int firstLocked;      // 20: none
        // Resting offset of the title list: 172 units for each map after map 1, held between 0 and
        // 688. Map 3 gives 2 * 172 = 344, map 0 stays at 0, and map 6 stops at 688 instead of 860.
        float scroll;
    };
    // The rows follow from map and level. The label is map + 1 and level + 1, so map 2 with level
    // 9 reads 3-10. A level not yet done shows 500 + 50 * level, so level 9 gives 950. In these
    // rows a fifth level adds (level + 1) / 5 + 1 tickets, so level 9 gives 3. Map 6 appears with
    // 19 and with 20 levels done: both choose level 19, but at 20 it is a replay, with the flat
    // 500 and no ticket marker.
    const std::vector<Case> cases = {
        {1, 4, 4, "2-5", "x700", "x2", 5, 0},        {0, 0, 0, "1-1", "x500", nullptr, 1, 0},
        {2, 9, 9, "3-10", "x950", "x3", 10, 172},    {3, 14, 14, "4-15", "x1200", "x4", 15, 344},
        {6, 19, 19, "7-20", "x1450", "x5", 20, 688}, {6, 20, 19, "7-20", "x500", nullptr, 20, 688},
        {4, 7, 7, "5-8", "x850", nullptr, 8, 516},   {5, 1, 1, "6-2", "x550", nullptr, 2, 688},
    };
    for (const Case& c : cases) {
        const std::string name = "NormalMap" + std::to_string(c.map);
        SCOPED_TRACE(name + " at " + std::to_string(c.progress));
        MapScreen screen;
        screen.archive.SetMapLevel(name, c.progress);
        screen.archive.SetChooseNormalMapName(name);
        screen.OpenMapScreen();
        const MissionView v = Mission(screen);
        EXPECT_EQ(v.chosen, c.chosen);
        EXPECT_EQ(screen.TextOf("Level_" + std::to_string(c.chosen) + "/Text"), c.label);
        EXPECT_EQ(v.gold, c.gold);
        EXPECT_EQ(v.ticketShown, c.tickets != nullptr);
        // A null expectation must not reach the comparison: comparing a std::string with a null
        // char pointer is undefined behaviour.
        if (c.tickets) {
            EXPECT_EQ(v.tickets, c.tickets);
        }
        EXPECT_EQ(FirstLocked(screen), c.firstLocked);
        EXPECT_EQ(GameConst::GetInstance().currentMapName, name);
        EXPECT_EQ(GameConst::GetInstance().currentNormalMapLevel, c.chosen);
        EXPECT_TRUE(screen.ShownOnScreen(name + "/Image_Selected"));
        screen.Seconds(4);
        EXPECT_NEAR(TitleListHeight(screen), c.scroll, 0.5f) << "the list came to the map";
    }
}

// The list eases towards its map rather than jumping, and stops once within half a unit.
TEST(MapScreen, TheTitleListEasesToTheChosenMap) {
    MapScreen screen;
    screen.archive.SetChooseNormalMapName("NormalMap2");
    screen.OpenMapScreen();
    screen.Seconds(4);
    ASSERT_NEAR(TitleListHeight(screen), 172, 0.5f);
    screen.Press("NormalMap1");
    EXPECT_EQ(screen.archive.GetChooseNormalMapName(), "NormalMap1");
    // One frame is enough to show both limits: below 171 the movement has begun, above 120 less
    // than 52 of the 172 units have been covered. A jump would put the list at 0 and fail the
    // second check.
    screen.Frames(1);
    const float early = TitleListHeight(screen);
    EXPECT_LT(early, 172 - 1) << "it moves at once";
    EXPECT_GT(early, 120) << "by a frame's share of the way, not all of it";
    screen.Seconds(4);
    EXPECT_NEAR(TitleListHeight(screen), 0, 0.5f);
    EXPECT_FALSE(MapNormalLevelPlane::Instance->IsScrolling());
}

// Pressing an open level chooses it and prices it as a replay or as new; a closed level does
// nothing; another map's title sets the panel up for that map.
TEST(MapScreen, PressingLevelsAndTitlesChangesTheChoice) {
    MapScreen screen;
    // Progress 4 means levels 0 to 3 are done, level 4 is open and new, and level 5 and up are
    // closed. The three level presses below take one from each group.
    screen.archive.SetMapLevel("NormalMap1", 4);
    screen.archive.SetChooseNormalMapName("NormalMap1");
    screen.OpenMapScreen();

    screen.Press("Level_2");
    MissionView v = Mission(screen);
    EXPECT_EQ(v.chosen, 2);
    EXPECT_EQ(v.gold, "x500") << "done before: the replay price";
    EXPECT_FALSE(v.ticketShown);
    EXPECT_EQ(GameConst::GetInstance().currentNormalMapLevel, 2);

    screen.Press("Level_7");
    EXPECT_EQ(Mission(screen).chosen, 2) << "a closed level";
    EXPECT_EQ(GameConst::GetInstance().currentNormalMapLevel, 2);

    screen.Press("Level_4");
    v = Mission(screen);
    EXPECT_EQ(v.chosen, 4);
    EXPECT_EQ(v.gold, "x700");
    EXPECT_EQ(v.tickets, "x2");

    screen.Press("NormalMap2");
    EXPECT_EQ(screen.archive.GetChooseNormalMapName(), "NormalMap2");
    EXPECT_EQ(GameConst::GetInstance().currentMapName, "NormalMap2");
    EXPECT_EQ(Mission(screen).chosen, 0);
    EXPECT_EQ(screen.TextOf("Level_0/Text"), "3-1");
    EXPECT_EQ(screen.TextOf("Level_19/Text"), "3-20");
    EXPECT_TRUE(screen.ShownOnScreen("NormalMap2/Image_Selected"));
    EXPECT_FALSE(screen.ShownOnScreen("NormalMap1/Image_Selected"));
}

// A title shows how much of its map is done.
TEST(MapScreen, ATitleShowsItsMapsCompletion) {
    struct Case {
        int progress;
        const char* text;
        float width;
    };
    MapScreen screen;
    // The position in this list is the map number. Twenty levels make a map, so each adds 5%, and
    // the full bar is 259 units wide: 7 levels give 35% and 0.35 * 259 = 90.65.
    const std::vector<Case> cases = {{0, "0%", 0},         {1, "5%", 12.95f}, {7, "35%", 90.65f},
                                     {19, "95%", 246.05f}, {20, "100%", 259}, {3, "15%", 38.85f},
                                     {13, "65%", 168.35f}};
    for (size_t i = 0; i < cases.size(); ++i)
        screen.archive.SetMapLevel(ArchiveData::NormalMapKey(i), cases[i].progress);
    screen.OpenMapScreen();
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string title = ArchiveData::NormalMapKey(static_cast<int>(i));
        SCOPED_TRACE(title);
        EXPECT_EQ(screen.TextOf(title + "/Text_Complete"), cases[i].text);
        auto* bar = screen.Get(title + "/Slider_Complete").GetComponent<engine::RectTransform>();
        EXPECT_NEAR(bar->sizeDelta.x, cases[i].width, 0.01f);
        EXPECT_FLOAT_EQ(bar->sizeDelta.y, 0) << "its height is left to its anchors";
    }
}

// The tabs switch the panel, store the mode, and choose the first map of a deathmatch mode.
TEST(MapScreen, TheTabsSwitchModesAndPreselectTheirFirstMap) {
    MapScreen screen;
    MapLevelPlane* plane = screen.OpenMapScreen();
    struct Step {
        const char* tab;
        Mode mode;
        const char* panel;
        const char* currentMap;
    };
    // Solo comes both first and last. The first time it is reached from the missions, the last
    // time after Team and Normal have been visited, and level5 is expected both times. Ending on
    // Solo also leaves level6 on screen for the press after the loop.
    for (const Step& s : {Step{"Button_Solo", Mode::Solo, "SoloPanel", "level5"},
                          Step{"Button_Team", Mode::Team, "TeamPanel", "level1"},
                          Step{"Button_Normal", Mode::Normal, "MissionPanel", "NormalMap0"},
                          Step{"Button_Solo", Mode::Solo, "SoloPanel", "level5"}}) {
        SCOPED_TRACE(s.tab);
        screen.Press(s.tab);
        EXPECT_EQ(plane->_currentMode, s.mode);
        // The enum value is what gets stored, so the numbers of MapMode are part of the saved
        // data: changing their order would change the meaning of a stored mode.
        EXPECT_EQ(screen.archive.GetChooseType(), static_cast<int>(s.mode));
        for (const char* panel : {"MissionPanel", "TeamPanel", "SoloPanel"})
            EXPECT_EQ(screen.ShownOnScreen(panel), std::string(panel) == s.panel) << panel;
        EXPECT_TRUE(screen.ShownOnScreen(std::string(s.tab) + "/Highlight"));
        EXPECT_EQ(GameConst::GetInstance().currentMapName, s.currentMap);
        if (s.mode != Mode::Normal) {
            EXPECT_TRUE(screen.MapSelected(s.currentMap));
            // The list names maps of both deathmatch panels, and those of the hidden panel are
            // passed over, so that only the buttons in view have to be unselected.
            for (const char* other : {"level1", "level2", "level5", "level6"})
                if (std::string(other) != s.currentMap && screen.Get(other).activeInHierarchy()) {
                    EXPECT_FALSE(screen.MapSelected(other)) << other;
                }
        }
    }
    screen.Press("level6");
    EXPECT_EQ(GameConst::GetInstance().currentMapName, "level6");
    EXPECT_TRUE(screen.MapSelected("level6"));
    EXPECT_FALSE(screen.MapSelected("level5"));
}

// Opening again restores the stored mode; a stored deathmatch map is preselected in its own
// mode; anything else chooses the mode's first map.
TEST(MapScreen, OpeningRestoresTheStoredModeAndMap) {
    struct Case {
        int chooseType;
        const char* chooseMapName;
        Mode mode;
        const char* currentMap;
    };
    // The stored map outranks the stored type when it is a known deathmatch map: type 1 with
    // level6 opens Solo. An unknown name such as level99, or no name, leaves the type to decide.
    // Type 0 stays on the missions even with level6 stored, and the numbers 7 and -1, which name
    // none of the three modes, end up in Solo.
    for (const Case& c :
         {Case{1, "", Mode::Team, "level1"}, Case{2, "", Mode::Solo, "level5"},
          Case{7, "", Mode::Solo, "level5"}, Case{-1, "", Mode::Solo, "level5"},
          Case{1, "level6", Mode::Solo, "level6"}, Case{2, "level2", Mode::Team, "level2"},
          Case{1, "level99", Mode::Team, "level1"}, Case{0, "level6", Mode::Normal, "NormalMap0"}}) {
        SCOPED_TRACE(std::to_string(c.chooseType) + " '" + c.chooseMapName + "'");
        MapScreen screen;
        screen.archive.SetChooseType(c.chooseType);
        screen.archive.SetChooseMapName(c.chooseMapName);
        MapLevelPlane* plane = screen.OpenMapScreen();
        EXPECT_EQ(plane->_currentMode, c.mode);
        EXPECT_EQ(GameConst::GetInstance().currentMapName, c.currentMap);
        const char* panel = c.mode == Mode::Normal ? "MissionPanel"
                            : c.mode == Mode::Team ? "TeamPanel"
                                                   : "SoloPanel";
        EXPECT_TRUE(screen.ShownOnScreen(panel));
        if (c.mode != Mode::Normal) {
            EXPECT_TRUE(screen.MapSelected(c.currentMap));
        }
    }
}

// The preselection waits 0.1 s after the screen opens.
TEST(MapScreen, TheDeathmatchMapIsPreselectedATenthOfASecondAfterOpening) {
    MapScreen screen;
    screen.archive.SetChooseType(2);
    // The window is pushed here by hand and given three frames only, which must add up to less
    // than the delay for the first check to mean anything.
    screen.controller->Push(UIType::MapChoosePlane);
    screen.Frames(3);
    EXPECT_NE(GameConst::GetInstance().currentMapName, "level5");
    screen.Seconds(0.1);
    EXPECT_EQ(GameConst::GetInstance().currentMapName, "level5");
}

// Which deathmatch maps are open follows the missions and the videos watched.
TEST(MapScreen, ClosedMapsShowTheirLockAndHowTheyOpen) {
    MapScreen screen;
    screen.archive.SetMapLevel("NormalMap0", 5);
    screen.archive.SetIsUnLockedNum("level8", 1);
    screen.archive.SetChooseType(1);
    screen.OpenMapScreen();
    EXPECT_FALSE(screen.MapLocked("level1"));
    EXPECT_FALSE(screen.MapLocked("level2"));
    EXPECT_FALSE(screen.MapLocked("level3")) << "five levels of the first mission done";
    EXPECT_TRUE(screen.MapLocked("level4"));
    EXPECT_EQ(screen.TextOf("level4/Text_Unlock"), "Clear 5 levels of\nRedstone Quarry\nor watch a video");
    screen.Press("Button_Solo");
    EXPECT_FALSE(screen.MapLocked("level5"));
    EXPECT_FALSE(screen.MapLocked("level6"));
    EXPECT_TRUE(screen.MapLocked("level7"));
    EXPECT_FALSE(screen.MapLocked("level8")) << "opened by a video";
}

// Choosing a closed map offers the unlock panel; play does nothing then.
TEST(MapScreen, AClosedMapOffersTheUnlockPanelAndCannotBePlayed) {
    MapScreen screen;
    screen.archive.SetMapLevel("NormalMap2", 2);
    screen.OpenMapScreen();
    screen.Press("Button_Solo");
    EXPECT_EQ(GameConst::GetInstance().currentMapName, "level5");
    EXPECT_FALSE(screen.ShownOnScreen("LockTips"));
    screen.Press("level7");
    EXPECT_TRUE(screen.ShownOnScreen("LockTips"));
    // The closed map becomes the current map name even though neither button is selected, so the
    // name alone does not tell whether the map may be played.
    EXPECT_EQ(GameConst::GetInstance().currentMapName, "level7");
    EXPECT_FALSE(screen.MapSelected("level7"));
    EXPECT_FALSE(screen.MapSelected("level5"));

    screen.Press("Button_CloseLockMap");
    EXPECT_FALSE(screen.ShownOnScreen("LockTips"));
    screen.Press("Button_Play");
    screen.Seconds(1);
    EXPECT_EQ(screen.controller->GetCurrentUIType(), UIType::MapChoosePlane);
    EXPECT_EQ(screen.Window(UIType::Loading), nullptr) << "no loading window was made";
    EXPECT_EQ(screen.archive.GetFirstPlayGame(), 0);
}

// A watched video opens the chosen map for good, and every map button shown hears of it.
TEST(MapScreen, AWatchedVideoOpensTheMapAndEveryButtonRefreshes) {
    MapScreen screen;
    screen.Ads();
    screen.OpenMapScreen();
    screen.Press("Button_Solo");
    screen.Press("level7");
    ASSERT_TRUE(screen.ShownOnScreen("LockTips"));
    screen.Press("Button_UnLockMap");
    EXPECT_TRUE(screen.ShownOnScreen("LockTips")) << "until the video has played";
    EXPECT_EQ(screen.archive.GetIsUnLockedNum("level7"), 0);
    screen.WatchVideo();
    EXPECT_FALSE(screen.ShownOnScreen("LockTips"));
    EXPECT_EQ(screen.archive.GetIsUnLockedNum("level7"), 1);
    EXPECT_FALSE(screen.MapLocked("level7"));
    EXPECT_TRUE(screen.MapSelected("level7")) << "the map the player chose";
    EXPECT_TRUE(screen.MapLocked("level8")) << "only that one";
    EXPECT_FALSE(screen.MapSelected("level5"));
    screen.Press("Button_Play");
    EXPECT_EQ(screen.controller->GetCurrentUIType(), UIType::Loading);
}

// No video to show, or one that fails: the map stays closed and the offer stays up.
TEST(MapScreen, WithoutAVideoTheMapStaysClosed) {
    for (bool withService : {true, false}) {
        SCOPED_TRACE(withService ? "an empty ad network" : "no ad service");
        MapScreen screen;
        // Ads(0) gives a service with nothing to show; in the other round Ads is not called at
        // all. The press has to end the same way in both.
        if (withService) screen.Ads(0);
        screen.OpenMapScreen();
        screen.Press("Button_Solo");
        screen.Press("level8");
        screen.Press("Button_UnLockMap");
        screen.Seconds(3);
        EXPECT_TRUE(screen.ShownOnScreen("LockTips"));
        EXPECT_EQ(screen.archive.GetIsUnLockedNum("level8"), 0);
        EXPECT_TRUE(screen.MapLocked("level8"));
    }
}

// Play opens the loading window on the chosen map's scene, with the deathmatch rules set.
TEST(MapScreen, PlayLoadsTheChosenMapBehindTheLoadingWindow) {
    struct Case {
        const char* tab;  // null: missions
        const char* map;  // pressed when given
        const char* scene;
        bool team;
        int index;
        bool missionPicture;
    };
    // level2 and level6 share the scene Demo 10, so the scene name alone cannot tell them apart:
    // the team flag and the index 2 or 6 do. A mission runs with team mode on and index 0. In the
    // last row no map is pressed, and the index 5 comes from the preselected level5.
    for (const Case& c : {Case{nullptr, nullptr, "Demo 11", true, 0, true},
                          Case{"Button_Team", "level2", "Demo 10", true, 2, false},
                          Case{"Button_Solo", "level6", "Demo 10", false, 6, false},
                          Case{"Button_Solo", nullptr, "Demo 2", false, 5, false}}) {
        SCOPED_TRACE(c.scene);
        MapScreen screen;
        screen.app.world().AddSystem(std::make_unique<engine::SceneManager>());
        screen.OpenMapScreen();
        if (c.tab) screen.Press(c.tab);
        if (c.map) screen.Press(c.map);
        screen.Press("Button_Play");
        EXPECT_EQ(screen.controller->GetCurrentUIType(), UIType::Loading);
        auto* loading = dynamic_cast<LoadingGame*>(screen.Window(UIType::Loading));
        ASSERT_NE(loading, nullptr);
        ASSERT_NE(loading->async, nullptr);
        EXPECT_EQ(loading->async->sceneName(), c.scene);
        EXPECT_FALSE(loading->async->allowSceneActivation) << "held behind the bar";
        EXPECT_EQ(GameConst::GetInstance().isTeamMode, c.team);
        EXPECT_EQ(GameConst::GetInstance().currentMapIndex, c.index);
        EXPECT_EQ(loading->isNormal, c.missionPicture);
        EXPECT_EQ(screen.archive.GetFirstPlayGame(), 1);
        EXPECT_FALSE(screen.ShownOnScreen("PointerPlay"));
    }
}

// The tutorial pointers: at play until the first match, at the team tab for a player far enough
// into the missions who never played a team match; the team tab hands its pointer to play.
TEST(MapScreen, TheTutorialPointersLeadToTheTeamTabAndToPlay) {
    struct Case {
        int firstPlay;
        int teamProgress;
        int missionLevel;
        bool playPointer;
        bool teamPointer;
    };
    // The play pointer depends on firstPlay alone and shows while that is 0. The team pointer
    // needs a team progress of 0 and a mission level of at least 5: level 5 shows it, level 4 does
    // not, and level 7 with team progress 2 does not either. The last row meets both rules and
    // shows both pointers.
    for (const Case& c : {Case{0, 0, 1, true, false}, Case{1, 0, 5, false, true}, Case{1, 0, 4, false, false},
                          Case{1, 2, 7, false, false}, Case{0, 0, 6, true, true}}) {
        SCOPED_TRACE(std::to_string(c.firstPlay) + "/" + std::to_string(c.teamProgress) + "/" +
                     std::to_string(c.missionLevel));
        MapScreen screen;
        if (c.firstPlay) screen.archive.SetFirstPlayGame();
        screen.archive.SetMapLevel(ArchiveData::kTeamMode, c.teamProgress);
        GameConst::GetInstance().currentNormalMapLevel = c.missionLevel;
        screen.controller->Push(UIType::MapChoosePlane);
        screen.Frames(1);
        EXPECT_EQ(screen.ShownOnScreen("PointerPlay"), c.playPointer);
        EXPECT_EQ(screen.ShownOnScreen("PointerTeam"), c.teamPointer);
        if (!c.teamPointer) continue;
        screen.Seconds(1);
        // Opening also chooses a level and writes it to this same global, so the case's value is
        // put back before the team tab is pressed.
        GameConst::GetInstance().currentNormalMapLevel = c.missionLevel;
        screen.Press("Button_Team");
        EXPECT_FALSE(screen.ShownOnScreen("PointerTeam"));
        EXPECT_TRUE(screen.ShownOnScreen("PointerPlay"));
    }
}

// The close button goes back to the menu's home view.
TEST(MapScreen, CloseGoesBackHome) {
    MapScreen screen;
    screen.OpenMapScreen();
    EXPECT_FALSE(screen.MainPlaneShown());
    screen.Press("Button_Close");
    EXPECT_TRUE(screen.controller->windowStack().empty());
    screen.Seconds(1);
    EXPECT_FALSE(screen.Shown(UIType::MapChoosePlane));
    EXPECT_TRUE(screen.MainPlaneShown());
}

// A map button must name a deathmatch map of the map table by its number and name.
TEST(MapScreen, AMapButtonThatIsNoMapOfTheTableIsRefused) {
    struct Case {
        int number;
        const char* name;
        bool ok;
    };
    // Number and name have to belong together: 3 and level5 are both in use, but not as a pair.
    // Number 9 with level9 matches no map of the table, and number 0 with NormalMap0 is a mission
    // map, not a deathmatch one.
    for (const Case& c : {Case{3, "level3", true}, Case{3, "level5", false}, Case{9, "level9", false},
                          Case{0, "NormalMap0", false}}) {
        SCOPED_TRACE(c.name);
        windowstest::Menu menu;
        // Only the number and the name differ between cases, so the first row shows that the rest
        // of the card loads and that a throw in the others comes from those two. nlohmann turns a
        // list of string-led pairs into an object and other lists into arrays, which is why the
        // components need one more level of braces.
        const nlohmann::json button = {
            {"name", "Card"},
            {"components",
             {{{"type", "RectTransform"}},
              {{"type", "Image"}},
              {{"type", "Button"}},
              {{"type", "MapChooseBtn"},
               {"mapIndex", c.number},
               {"_mapName", c.name},
               {"lockedImg", "Lock"}}}},
            {"children",
             {{{"name", "Image_Selected"}, {"components", {{{"type", "RectTransform"}}}}},
              {{"name", "Lock"}, {"components", {{{"type", "RectTransform"}}}}}}}};
        auto make = [&] {
            engine::PrefabLoader::Instantiate(button, "card.json", menu.app.world().ActiveScene(), nullptr,
                                              nullptr, nullptr);
        };
        if (c.ok)
            EXPECT_NO_THROW(make());
        else
            EXPECT_THROW(make(), engine::ContentError);
    }
}

// Back from a window opened over it, the screen keeps the player's map and reads its tutorial
// pointers again.
TEST(MapScreen, BackFromAWindowAboveTheChoiceStays) {
    MapScreen screen;
    screen.OpenMapScreen();
    screen.Press("Button_Team");
    // level2 is not the map that the Team tab preselects, so finding it again later shows that the
    // return did not put the mode's first map in its place.
    screen.Press("level2");
    ASSERT_TRUE(screen.ShownOnScreen("PointerPlay"));
    screen.controller->Push(UIType::CharacterPlane);
    screen.Seconds(1);
    // Changed while the other window is on top, so the pointer can only go away if the screen
    // reads the archive again on return.
    screen.archive.SetFirstPlayGame();
    screen.controller->Pop();
    screen.Seconds(1);
    EXPECT_EQ(screen.controller->GetCurrentUIType(), UIType::MapChoosePlane);
    EXPECT_EQ(GameConst::GetInstance().currentMapName, "level2");
    EXPECT_TRUE(screen.MapSelected("level2"));
    EXPECT_FALSE(screen.MapSelected("level1"));
    EXPECT_FALSE(screen.ShownOnScreen("PointerPlay"));
}
