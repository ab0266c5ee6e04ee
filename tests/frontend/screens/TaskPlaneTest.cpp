/*
 * Drives the daily task window through the menu with text commands and checks its rows, the stored
 * counts and what the player is paid. Targets are normally drawn from ranges in the window's
 * template, so each test first puts an edited copy of that template ahead of the game's assets,
 * with ranges that leave one possible result. The copy must be in place before the menu is opened.
 * One test covers targets, rewards and wording; the other follows rows from complete to collected
 * and watches the menu's badge.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "frontend/screens/RewardMenuFixture.h"
#include "frontend/screens/TaskItem.h"
#include "frontend/screens/TaskPlane.h"
#include "frontend/windows/UIWindowManager.h"

namespace {

using rewardtest::RewardMenu;

// The task window's template with some rows' target ranges replaced, searched before the game's
// own assets for the test's length.
class ScratchTasks {
public:
    // Reads the template through the normal asset search, edits it in memory, writes it to a
    // temporary directory and makes that directory the root. The source assets are added back as
    // an overlay so that everything else is still found. The cache is cleared last, so that a
    // template loaded earlier is not served in place of the edited one.
    explicit ScratchTasks(const std::vector<std::tuple<std::string, int, int>>& ranges) {
        nlohmann::json doc = engine::Resources::LoadJson("UIInterface/DailyTaskPlane");
        // A std::function because the lambda calls itself for the children. A row is matched by
        // its object's name at any depth; a type that matches no row changes nothing and raises no
        // error.
        std::function<void(nlohmann::json&)> walk = [&](nlohmann::json& n) {
            for (const auto& [type, low, high] : ranges)
                if (n.value("name", "") == type)
                    for (auto& c : n["components"])
                        if (c["type"] == "TaskItem") {
                            c["minCount"] = low;
                            c["maxCount"] = high;
                        }
            if (n.contains("children"))
                for (auto& child : n["children"]) walk(child);
        };
        walk(doc);
        std::filesystem::create_directories(dir_.Path() / "UIInterface");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything can load it.
        std::ofstream(dir_.Path() / "UIInterface" / "DailyTaskPlane.json") << doc.dump();
        engine::Resources::SetRoot(dir_.Path());
        engine::Resources::ClearOverlays();
        engine::Resources::AddOverlay(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::AddDefaultOverlays();
        engine::Resources::ClearCache();
    }
    // Members are destroyed after this body, so the asset search has already left the directory
    // when dir_ goes.
    ~ScratchTasks() {
        engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        engine::Resources::ClearCache();
    }

private:
    services_test::TempDir dir_;
};

// The cast gives null for a null pointer and for a window of another class alike, so callers
// assert on the result before using it.
TaskPlane* Tasks() {
    return dynamic_cast<TaskPlane*>(UIWindowManager::GetInstance().FindWindow(UIType::DailyTaskPlane));
}

// The day's targets come from each row's range: kills and head shots in tens, a range of one
// value always gives it, and the reward follows the task type's rule.
TEST(TaskPlane, TargetsAreDrawnFromTheRowsRangesAndPayByTheTypesRule) {
    struct Case {
        const char* type;
        int low, high;
        int target;
        int reward;
        const char* sentence;
    };
    // The top of a range is not drawn unless it equals the bottom: 4 to 5 gives 4, and 19 to 20
    // gives 19, which is cut to 10. Rewards are a rate times the target: 50 a kill (50 × 50 =
    // 2500), 100 a head shot, 1000 a win, 500 a match, and 1 for a team match or a video.
    const std::vector<Case> cases = {
        {"KillCount", 57, 58, 50, 2500, "Kill 50 enemies"},
        {"HeadShotCount", 19, 20, 10, 1000, "Get 10 head shots"},
        {"GameWinCount", 3, 3, 3, 3000, "Win 3 matches"},
        {"GamePlayCount", 4, 5, 4, 2000, "Finish 4 matches"},
        {"GameTeamPlayCount", 3, 4, 3, 3, "Play 3 team matches"},
        {"RewardWatchCount", 1, 1, 1, 1, "Reward videos watched: 1"},
    };
    std::vector<std::tuple<std::string, int, int>> ranges;
    for (const Case& c : cases) ranges.emplace_back(c.type, c.low, c.high);
    RewardMenu m;
    // Declared after the menu fixture, so it is destroyed first and the assets are back in place
    // before the menu is torn down.
    ScratchTasks scratch(ranges);
    RewardMenu::Store().SetString("Day1Bonus", "true");
    m.OpenAndSettle();
    m.Run("tap Menu_Task\nwait 1");
    ASSERT_NE(Tasks(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string t = c.type;
        // The target is checked both in the store, under a key such as KillCount_MaxNum, and on
        // the row, so the two cannot drift apart.
        EXPECT_EQ(RewardMenu::Store().GetInt(t + "_MaxNum"), c.target);
        // Rows further down the list are read off their widgets: the driver reads only what is on screen.
        const TaskItem* row = nullptr;
        // Each row's object is named after its task type, the same name the template edit relies
        // on.
        for (const engine::Ref<TaskItem>& item : Tasks()->taskItemList)
            if (item->gameObject().name == t) row = item.Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->maxNum, c.target);
        EXPECT_EQ(row->rewardText->text, std::to_string(c.reward));
        EXPECT_EQ(row->mainTaskText->text, c.sentence);
        EXPECT_EQ(row->progressText->text, "0/" + std::to_string(c.target));
    }
}

// Progress past the target reads target/target on a full bar; complete rows come first; a
// collected row pays its kind, shows the notice and goes; the menu's badge follows what is
// left to collect when the window closes.
TEST(TaskPlane, CompleteRowsComeFirstPayOnceAndSetTheBadge) {
    RewardMenu m;
    // These ranges fix the targets at 3 team matches, 3 wins and 1 video.
    ScratchTasks scratch({{"GameTeamPlayCount", 3, 4}, {"GameWinCount", 3, 4}, {"RewardWatchCount", 1, 1}});
    RewardMenu::Store().SetString("Day1Bonus", "true");
    // A known starting amount: collecting the team play reward of 3 must bring it to 4 below.
    m.profile().SetHealthNum(1);
    m.OpenAndSettle();
    // Team play lands exactly on its target of 3, while wins go past it with 5, so both ways of
    // being complete are covered.
    m.tasks->SaveTaskCount(TaskType::GameTeamPlayCount, 3);
    m.tasks->SaveTaskCount(TaskType::GameWinCount, 5);
    // One paid-out video completes the video task.
    bool paid = false;
    // The callback may come later than this call, so the test lets two seconds pass before it
    // reads paid.
    m.ads->ShowRewardVedio([&](bool ok) { paid = ok; });
    m.Seconds(2);
    ASSERT_TRUE(paid);
    // The test never saves this count itself; showing the video has to raise it.
    EXPECT_EQ(m.tasks->GetTaskCount(TaskType::RewardWatchCount), 1);

    m.Run("tap Menu_Task\nwait 1");
    TaskPlane* plane = Tasks();
    ASSERT_NE(plane, nullptr);
    // Run returns one line for each query and nothing for taps and waits, so a single comparison
    // covers the whole script. Five wins against a target of 3 must read 3/3, and the untouched
    // kill row must still be in progress.
    EXPECT_EQ(
        m.Run("text GameWinCount/Text_Progress\nshown GameWinCount/Button_Collect\n"
              "shown GameWinCount/InProgress\nshown KillCount/Button_Collect\nshown KillCount/InProgress"),
        "text GameWinCount/Text_Progress = 3/3\nshown GameWinCount/Button_Collect = true\n"
        "shown GameWinCount/InProgress = false\nshown KillCount/Button_Collect = false\n"
        "shown KillCount/InProgress = true\n");
    for (const engine::Ref<TaskItem>& item : plane->taskItemList) {
        if (item->currentType == TaskType::GameWinCount) {
            // Compared with the full width exactly: an uncapped 5/3 would run past the end of the
            // bar.
            EXPECT_FLOAT_EQ(item->completeSlider->sizeDelta.x, TaskItem::kBarWidth);
        }
    }
    // Complete rows (team play, wins, the video) first, in the content's order of siblings.
    bool seenIncomplete = false;
    // Goes by the order of the children, not of taskItemList, because that is the order being
    // tested. Once an incomplete row has been seen, a complete one after it fails.
    for (engine::Transform* row : plane->taskContent->Children()) {
        const bool complete = row->gameObject().GetComponent<TaskItem>()->isFinished;
        EXPECT_FALSE(complete && seenIncomplete)
            << row->gameObject().name << " comes after an incomplete row";
        seenIncomplete = seenIncomplete || !complete;
    }

    // The notice opens on top of the task window, so both are listed. The 3 collected take the
    // stored health number from 1 to 4, and the row is gone once the notice is closed.
    EXPECT_EQ(
        m.Run("tap GameTeamPlayCount/Button_Collect\nwait 1\nwindow\ntext Text_RecieveNum\n"
              "get VostrikHealthNum\nget GameTeamPlayCount_Collected\ntap Button_Close\nwait 1\n"
              "shown GameTeamPlayCount"),
        "window = DailyTaskPlane RecieveRewardPlane\ntext Text_RecieveNum = X3\nget VostrikHealthNum = 4\n"
        "get GameTeamPlayCount_Collected = 1\nshown GameTeamPlayCount = false\n");

    // The full path picks the task window's own close button, since the notice has a Button_Close
    // too.
    m.Run("tap DailyTaskPlane/Header/Button_Close\nwait 1");
    EXPECT_TRUE(m.tasks->IsTaskHighLight) << "two complete tasks are still to collect";
    EXPECT_TRUE(m.Showing(MapChoosePlane::kTiShiTask));

    // Collects the two rows that are left, closing the notice after each, so that nothing remains
    // to collect when the window closes.
    m.Run(
        "tap Menu_Task\nwait 1\ntap GameWinCount/Button_Collect\nwait 1\ntap Button_Close\nwait 1\n"
        "tap RewardWatchCount/Button_Collect\nwait 1\ntap Button_Close\nwait 1\n"
        "tap DailyTaskPlane/Header/Button_Close\nwait 1");
    EXPECT_FALSE(m.tasks->IsTaskHighLight);
    EXPECT_FALSE(m.Showing(MapChoosePlane::kTiShiTask));
    // Three wins at 1000 each; the video pays one ticket instead, and team play went to the health
    // number.
    EXPECT_EQ(m.profile().GetPlayerMoney(), 3000);
    EXPECT_EQ(m.profile().GetPlayerTickets(), 1);
}

}  // namespace
