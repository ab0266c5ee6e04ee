/*
 * Checks the rules that decide which maps are open, which scene a chosen map loads and what a
 * mission level pays, and that broken map content is refused. Much of the input is shared state,
 * not arguments: GameConst holds the current selection, and ArchiveData gives the progress and
 * unlock flags. A case therefore writes that state first, then calls the rule and compares. Most
 * tests run a table of cases through one loop, so each pass has to reset or overwrite what the
 * pass before it left behind. The content test stands apart: it edits a JSON copy of the map file
 * and needs no store.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "profile/ArchiveData.h"
#include "profile/GameConfig.h"
#include "profile/GameConst.h"
#include "profile/MapTable.h"
#include "profile/ProfileTestSupport.h"

namespace {

using profile_test::TempProfile;

ArchiveData& Archive() {
    return ArchiveData::GetInstance();
}

// GameConst lives for the run; each test starts from its initial choice.
class MapRules : public ::testing::Test {
protected:
    void SetUp() override {
        GameConst& c = GameConst::GetInstance();
        c.isTeamMode = true;
        c.currentMapIndex = 0;
        c.currentMapName.clear();
        c.currentNormalMapLevel = 1;
    }
    // Built before SetUp runs and anew for each test, since gtest makes a new fixture object per
    // test. Its constructor makes an empty store current, so progress and flags from one test do
    // not reach the next.
    TempProfile profile;
};

// CheckIsLocked returns true for a map that is open, the reverse of what its name says, so its
// result is compared with isOpen directly.
TEST_F(MapRules, EmptyStoreOpensOnlyTheAlwaysOpenMaps) {
    // Numbers without a map are covered too: 9 is closed, while 0 and -4 count as open.
    const std::vector<std::pair<int, bool>> open = {{1, true},  {2, true}, {3, false}, {4, false},
                                                    {5, true},  {6, true}, {7, false}, {8, false},
                                                    {9, false}, {0, true}, {-4, true}};
    for (const auto& [number, isOpen] : open)
        EXPECT_EQ(GameConst::GetInstance().CheckIsLocked(number), isOpen) << "map " << number;
}

struct UnlockCase {
    const char* what;
    std::function<void()> setUp;
    int number;
    bool open;
};

TEST_F(MapRules, MissionProgressAndVideoFlagsOpenTheirMaps) {
    // The first two cases fix the threshold for map 7: progress 5 in NormalMap2 opens it and 4
    // does not. The flag key is "level" followed by the map number. A stored 1 opens the map and a
    // stored 2 does not.
    const std::vector<UnlockCase> cases = {
        {"NormalMap2 at 5 opens map 7", [] { Archive().SetMapLevel("NormalMap2", 5); }, 7, true},
        {"NormalMap2 at 4 keeps map 7 closed", [] { Archive().SetMapLevel("NormalMap2", 4); }, 7, false},
        {"NormalMap0 at 5 opens map 3", [] { Archive().SetMapLevel("NormalMap0", 5); }, 3, true},
        {"NormalMap1 at 20 opens map 4", [] { Archive().SetMapLevel("NormalMap1", 20); }, 4, true},
        {"NormalMap3 at 5 opens map 8", [] { Archive().SetMapLevel("NormalMap3", 5); }, 8, true},
        {"the wrong mission does not count", [] { Archive().SetMapLevel("NormalMap0", 20); }, 4, false},
        {"the video flag opens map 4", [] { Archive().SetIsUnLockedNum("level4", 1); }, 4, true},
        {"a flag of 2 is not set", [] { Archive().SetIsUnLockedNum("level4", 2); }, 4, false},
        {"a flag opens even a number without a map", [] { Archive().SetIsUnLockedNum("level9", 1); }, 9,
         true},
    };
    for (const auto& c : cases) {
        // Has to come before setUp, which writes to whichever store is current. A new store per
        // case keeps the progress of one case from opening the map of the next.
        TempProfile fresh;
        c.setUp();
        EXPECT_EQ(GameConst::GetInstance().CheckIsLocked(c.number), c.open) << c.what;
    }
}

struct SceneCase {
    std::string map;
    std::string scene;
    int mapIndex;   // after the call; starts at 0
    bool teamMode;  // after the call; starts at true
};

TEST_F(MapRules, GetSceneNameLoadsTheTableSceneAndSetsTheModeOnlyForDeathmatchMaps) {
    // level1 to level8 write their number to currentMapIndex and set the mode, team for 1 to 4 and
    // solo for 5 to 8. Mission maps pick a scene but write neither. An empty name and the unknown
    // "level9" get the fallback "Demo 1" and also write neither.
    const std::vector<SceneCase> cases = {
        {"level1", "Demo 1", 1, true},      {"level2", "Demo 10", 2, true},
        {"level3", "Demo 2", 3, true},      {"level4", "Demo 3", 4, true},
        {"level5", "Demo 2", 5, false},     {"level6", "Demo 10", 6, false},
        {"level7", "Demo 3", 7, false},     {"level8", "Demo 1", 8, false},
        {"NormalMap0", "Demo 11", 0, true}, {"NormalMap1", "Demo 9", 0, true},
        {"NormalMap2", "Demo 4", 0, true},  {"NormalMap3", "Demo 8", 0, true},
        {"NormalMap4", "Demo 5", 0, true},  {"NormalMap5", "Demo 6", 0, true},
        {"NormalMap6", "Demo 7", 0, true},  {"", "Demo 1", 0, true},
        {"level9", "Demo 1", 0, true},
    };
    for (const auto& c : cases) {
        GameConst& g = GameConst::GetInstance();
        // GetSceneName changes both fields on the shared instance. Without this reset, the 8 and
        // the solo mode left by level8 would still be there when NormalMap0 is checked.
        g.currentMapIndex = 0;
        g.isTeamMode = true;
        g.currentMapName = c.map;
        EXPECT_EQ(g.GetSceneName(), c.scene) << c.map;
        EXPECT_EQ(g.currentMapIndex, c.mapIndex) << c.map;
        EXPECT_EQ(g.isTeamMode, c.teamMode) << c.map;
    }
}

TEST_F(MapRules, AMissionMapLeavesTheLastDeathmatchChoiceAlone) {
    GameConst& g = GameConst::GetInstance();
    g.currentMapName = "level6";
    g.GetSceneName();
    g.currentMapName = "NormalMap4";
    EXPECT_EQ(g.GetSceneName(), "Demo 5");
    EXPECT_EQ(g.currentMapIndex, 6);
    EXPECT_FALSE(g.isTeamMode);
}

struct RewardCase {
    int progress;
    int level;
    bool isNew;
    int gold;
    int tickets;
};

TEST_F(MapRules, MissionRewardsPayMoreForNewLevelsAndTicketsEveryFifth) {
    // A level is new when it is at or above the progress, so with progress 3 level 3 is new and
    // level 2 is not. A new level pays 500 + 50 * level gold: level 7 gives 850. Levels count from
    // 0, so every fifth one is 4, 9, 14 and 19, and these pay 2, 3, 4 and 5 tickets when new. A
    // level already done pays a flat 500 and no tickets.
    const std::vector<RewardCase> cases = {
        {0, 0, true, 500, 0},    {0, 4, true, 700, 2},    {0, 9, true, 950, 3},   {0, 14, true, 1200, 4},
        {0, 19, true, 1450, 5},  {0, 7, true, 850, 0},    {3, 3, true, 650, 0},   {3, 2, false, 500, 0},
        {19, 19, true, 1450, 5}, {20, 19, false, 500, 0}, {10, 4, false, 500, 0},
    };
    GameConst& g = GameConst::GetInstance();
    g.currentMapName = "NormalMap1";
    for (const auto& c : cases) {
        Archive().SetMapLevel("NormalMap1", c.progress);
        g.currentNormalMapLevel = c.level;
        EXPECT_EQ(g.IsNewLevel(), c.isNew) << "progress " << c.progress << " level " << c.level;
        EXPECT_EQ(GameConfig::EachLevelGoldReward(c.level), c.gold)
            << "progress " << c.progress << " level " << c.level;
        EXPECT_EQ(GameConfig::EachLevelTicketsReward(c.level), c.tickets)
            << "progress " << c.progress << " level " << c.level;
    }
}

TEST_F(MapRules, RewardsJudgeNewnessFromTheCurrentSelectionNotTheArgument) {
    GameConst& g = GameConst::GetInstance();
    g.currentMapName = "NormalMap1";
    Archive().SetMapLevel("NormalMap1", 10);
    // Selection 12 is past progress 10 and so counts as new, while the amount follows the
    // argument: 500 + 50 * 4 = 700. With selection 2 nothing is new, and argument 14 pays 500
    // instead of 1200.
    g.currentNormalMapLevel = 12;
    EXPECT_EQ(GameConfig::EachLevelGoldReward(4), 700);
    g.currentNormalMapLevel = 2;
    EXPECT_EQ(GameConfig::EachLevelGoldReward(14), 500);
}

TEST_F(MapRules, LevelsOpenUpToTheProgressCappedAtTheLastLevel) {
    struct Case {
        int progress, level;
        bool open;
    };
    // The highest open level is the smaller of the progress and 19. Progress 20 or 25 therefore
    // still opens level 19, and level 20 stays closed.
    for (const Case c : {Case{3, 3, true}, Case{3, 4, false}, Case{0, 0, true}, Case{20, 19, true},
                         Case{25, 19, true}, Case{20, 20, false}})
        EXPECT_EQ(GameConfig::IsMissionLevelOpen(c.progress, c.level), c.open)
            << c.progress << " " << c.level;
}

TEST(MapTableContent, RefusesBrokenMapFilesNamingTheMap) {
    engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        std::string message;
    };
    // The expected texts fix the entry index, the map name after the edit and the field at fault.
    // The number 4294967297 is 2^32 + 1, which would turn into a valid-looking 1 if it were cut to
    // 32 bits before the range check.
    const std::vector<Case> cases = {
        {"repeated number", [](auto& j) { j["maps"][1]["number"] = 1; },
         "content/maps.json: maps[1] \"level2\": field 'number': 1 is used by an earlier map"},
        {"unknown kind", [](auto& j) { j["maps"][0]["kind"] = "coop"; },
         "maps[0] \"level1\": field 'kind': 'coop' is not one of team, solo, mission"},
        {"unlock by a deathmatch map", [](auto& j) { j["maps"][2]["unlockMap"] = "level1"; },
         "maps[2] \"level3\": field 'unlockMap': \"level1\" is not a mission map"},
        {"mission map off the progress keys", [](auto& j) { j["maps"][8]["name"] = "Desert"; },
         "maps[8] \"Desert\": field 'name': a mission map is named after its progress key, "
         "NormalMap0..NormalMap6"},
        {"unlock without levels", [](auto& j) { j["maps"][2].erase("unlockLevels"); },
         "maps[2] \"level3\": field 'unlockLevels': unlockMap and unlockLevels go together"},
        {"typo", [](auto& j) { j["maps"][0]["scnee"] = "x"; },
         "maps[0] \"level1\": field 'scnee': unknown field"},
        {"number too large", [](auto& j) { j["maps"][0]["number"] = 4294967297; },
         "maps[0] \"level1\": field 'number': 4294967297 is more than 2147483647"},
        {"no fallback", [](auto& j) { j.erase("fallbackScene"); },
         "content/maps.json: field 'fallbackScene': missing"},
        {"unknown top-level field", [](auto& j) { j["map"] = 1; },
         "content/maps.json: field 'map': unknown field"},
    };
    for (const auto& c : cases) {
        // Parsed again for each case, so every edit meets an otherwise intact file and the error
        // can come from that edit alone.
        nlohmann::json j = nlohmann::json::parse(engine::Resources::ReadText(MapTable::kFile));
        c.edit(j);
        try {
            MapTable::FromJson(j, MapTable::kFile);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
