/*
 * Checks how daily task counters are kept: counting writes through to the settings store, a later
 * manager reads the values back, and a change of day resets them. Each test starts a manager in
 * the persistent scene over a fresh profile and compares its answers with the raw store keys.
 * Destroying the manager and stepping the world stands for leaving the game.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "ServicesTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/TaskManager.h"

namespace {

class TaskManagerTest : public ::testing::Test {
protected:
    TaskManager* Start() {
        engine::GameObject* g = world.PersistentScene().CreateGameObject("Tasks");
        return g->AddComponent<TaskManager>();
    }
    // Created before the world and destroyed after it, so components torn down with the world
    // still have a current store.
    services_test::FreshProfile profile;
    engine::World world;
};

TEST_F(TaskManagerTest, CountsAreStoredAndReadBackOnTheSameDay) {
    TaskManager* tasks = Start();
    tasks->SaveTaskCount(TaskType::KillCount, 1);
    tasks->SaveTaskCount(TaskType::KillCount, 1);
    tasks->SaveTaskCount(TaskType::GameWinCount, 1);
    EXPECT_EQ(profile.Store().GetInt("killCount"), 2);
    EXPECT_EQ(profile.Store().GetInt("gameWinCount"), 1);

    engine::Destroy(&tasks->gameObject());
    // The step completes the destruction. The next manager starts without the old one's memory, so
    // its count of 2 has to come from the store.
    world.Step(0.016f);
    EXPECT_EQ(TaskManager::Instance, nullptr);
    TaskManager* again = Start();
    EXPECT_EQ(again->GetTaskCount(TaskType::KillCount), 2);
}

TEST_F(TaskManagerTest, ATypeOutsideTheTenIsIgnored) {
    TaskManager* tasks = Start();
    // -1 and 10 are the nearest values on either side of the valid range.
    for (int type : {-1, 10, 99}) tasks->SaveTaskCount(type, 1);
    for (int t = 0; t < kTaskTypeCount; ++t) EXPECT_EQ(tasks->GetTaskCount(static_cast<TaskType>(t)), 0);
}

TEST_F(TaskManagerTest, ANewDayClearsCountersTargetsAndCollectedMarks) {
    engine::SettingsStore& store = profile.Store();
    const auto yesterday = GameUtility::Now() - std::chrono::hours(24);
    // Called for what it records, as the result is dropped: the manager compares that day with
    // today when it starts.
    GameUtility::ConvertDateTimeToLong(yesterday);
    store.SetInt("killCount", 40);
    store.SetInt("KillCount_MaxNum", 50);
    store.SetInt("KillCount_Collected", 1);

    TaskManager* tasks = Start();
    EXPECT_EQ(tasks->GetTaskCount(TaskType::KillCount), 0);
    // The fallback of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(store.GetInt("killCount", -1), 0);
    EXPECT_EQ(store.GetInt("KillCount_MaxNum", -1), 0);
    EXPECT_EQ(store.GetInt("KillCount_Collected", -1), 0);
    // The reset also has to move the recorded day to today, or the next start would clear the
    // counters again.
    EXPECT_TRUE(GameUtility::isSameDay());
}

TEST_F(TaskManagerTest, CountingPlacesCountOnlyWhileItLives) {
    TaskManager::Count(TaskType::KillCount);
    TaskManager* tasks = Start();
    TaskManager::Count(TaskType::RewardWatchCount);
    TaskManager::Count(TaskType::KillCount);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::RewardWatchCount), 1);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::KillCount), 1) << "the kill before it existed is lost";
    engine::Destroy(&tasks->gameObject());
    world.Step(0.016f);
    TaskManager::Count(TaskType::KillCount);
    // Still 1: the kill counted after the manager was destroyed is dropped too.
    EXPECT_EQ(profile.Store().GetInt("killCount"), 1);
    EXPECT_EQ(profile.Store().GetInt("rewardWatchCount"), 1);
}

}  // namespace
