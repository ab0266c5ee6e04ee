/*
 * Plays the seven-day sign-in calendar through text scripts and checks what it pays, what it shows
 * and what it stores. Each case prepares the saved profile, opens the menu, runs a script of taps,
 * waits and clock moves, and compares the printed answers and the toast. Preparation has to come
 * first, because the calendar reads its collected flags and unlock times when the menu opens. Two
 * further tests look at the stored unlock times and at a collection that fails to reach the disk,
 * the latter in a child process.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include <string>
#include <vector>

#include "frontend/screens/DailyRewardSystem.h"
#include "frontend/screens/RewardMenuFixture.h"
#include "profile/WeaponManager.h"

namespace {

using rewardtest::RewardMenu;

// Collections of the sign-in calendar as a player makes them, through the scripted driver with
// the device clock moved; the first run opens the calendar by itself. Weapons: day 2 pays the
// Desert Eagle (catalogue id 3), day 7 the Scar20 (id 10).
TEST(DailyRewardSystem, CollectionsPayWhatUnlockedAndShowIt) {
    // One scripted visit. Only the asking commands (window, shown, text, get) print a line into
    // `expected`; tap, wait and clock print nothing.
    struct Case {
        const char* what;
        bool ownDay2Weapon;
        // Stored before the menu opens.
        std::vector<std::pair<std::string, std::string>> stored;
        std::string script;
        std::string expected;
        // The toast text after the whole script, empty when none is expected.
        std::string toast;
    };
    // Day 1 pays 2500 and day 3 pays 5000, which makes the 7500 of the unreadable-time case, where
    // day 2 is still locked and adds nothing. Four days away, days 1, 3, 4 and 5 make 25000 and
    // day 2 adds the weapon. A finished cycle does not open the calendar by itself, and by the
    // time it has been opened from the menu the flags are back to false.
    const std::vector<Case> cases = {
        {"first run: day 1 pays 2500, days 2..7 wait",
         false,
         {},
         "window\nshown Done_1\nshown Day_1/Glow\nshown Day_2/Lock\nshown Day_7/Lock\ntap Button_GetReward\n"
         "wait 1\nwindow\ntext Text_RecieveNum\nshown Image_Coin\nget PlayerMoney\nget Day1Bonus\nget "
         "Day2Bonus\n",
         "window = SignPlane none\nshown Done_1 = false\nshown Day_1/Glow = true\nshown Day_2/Lock = true\n"
         "shown Day_7/Lock = true\nwindow = none RecieveRewardPlane\ntext Text_RecieveNum = X2500\n"
         "shown Image_Coin = true\nget PlayerMoney = 2500\nget Day1Bonus = true\nget Day2Bonus = false\n",
         ""},
        {"the video doubles the money",
         false,
         {},
         "tap Button_GetDouble\nwait 2\ntext Text_RecieveNum\nget PlayerMoney\n",
         "text Text_RecieveNum = X5000\nget PlayerMoney = 5000\n",
         ""},
        {"a collected day twice: nothing more, and the toast says so",
         false,
         {},
         "tap Button_GetReward\nwait 1\ntap Button_Close\nwait 1\ntap Menu_Sign\nwait 1\nshown Done_1\n"
         "tap Button_GetReward\nwait 0.2\nwindow\nget PlayerMoney\n",
         "shown Done_1 = true\nwindow = SignPlane none\nget PlayerMoney = 2500\n",
         "Reward Collected"},
        {"four days away: days 1..5 at once, the weapon shown and the money paid with it",
         false,
         {},
         "tap Button_Close\nwait 1\nclock +4d\ntap Menu_Sign\nwait 1\nshown Day_5/Lock\nshown Day_5/Glow\n"
         "shown Day_6/Lock\ntap Button_GetReward\nwait 1\ntext Text_RecieveNum\nshown Image_Gun\n"
         "get PlayerMoney\nget FirstWeapon\nget Day5Bonus\nget Day6Bonus\n",
         "shown Day_5/Lock = false\nshown Day_5/Glow = true\nshown Day_6/Lock = true\n"
         "text Text_RecieveNum = Desert Eagle\nshown Image_Gun = true\nget PlayerMoney = 25000\n"
         "get FirstWeapon = 3\nget Day5Bonus = true\nget Day6Bonus = false\n",
         ""},
        {"day 2's weapon already owned: day 2 is collected and pays nothing",
         true,
         {},
         "tap Button_GetReward\nwait 1\ntap Button_Close\nwait 1\nclock +1d\ntap Menu_Sign\nwait 1\n"
         "tap Button_GetReward\nwait 0.2\nget Day2Bonus\nget PlayerMoney\nshown Done_2\n",
         "get Day2Bonus = true\nget PlayerMoney = 2500\nshown Done_2 = true\n",
         "Reward Collected"},
        {"a finished cycle starts again: day 1 pays again and day 2 waits a day",
         false,
         {{"Day1Bonus", "true"},
          {"Day2Bonus", "true"},
          {"Day3Bonus", "true"},
          {"Day4Bonus", "true"},
          {"Day5Bonus", "true"},
          {"Day6Bonus", "true"},
          {"Day7Bonus", "true"}},
         "window\ntap Menu_Sign\nwait 1\nget Day7Bonus\nshown Done_7\nshown Day_2/Lock\ntap "
         "Button_GetReward\n"
         "wait 1\nget PlayerMoney\nget Day1Bonus\n",
         "window = none none\nget Day7Bonus = false\nshown Done_7 = false\nshown Day_2/Lock = true\n"
         "get PlayerMoney = 2500\nget Day1Bonus = true\n",
         ""},
        {"an unlock time that cannot be read counts as unlocked now",
         false,
         {{"Day3Bonus", "false"}, {"day3Time", "next tuesday"}},
         "shown Day_3/Lock\nshown Day_2/Lock\ntap Button_GetReward\nwait 1\nget PlayerMoney\nget Day3Bonus\n"
         "get Day2Bonus\n",
         "shown Day_3/Lock = false\nshown Day_2/Lock = true\nget PlayerMoney = 7500\nget Day3Bonus = true\n"
         "get Day2Bonus = false\n",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new menu for each case, so no money, flags or moved clock are meant to carry over.
        RewardMenu m;
        if (c.ownDay2Weapon) {
            WeaponItem* eagle = m.weapons->FindByName("Desert Eagle");
            ASSERT_NE(eagle, nullptr);
            eagle->owned = true;
            eagle->stars = 1;
            // Saved before the menu opens, so that day 2 finds the weapon already owned. That day
            // is then marked collected while the money stays at 2500.
            m.weapons->Save2File(false);
        }
        for (const auto& [key, value] : c.stored) RewardMenu::Store().SetString(key, value);
        m.OpenAndSettle();
        EXPECT_EQ(m.Run(c.script), c.expected);
        EXPECT_EQ(RewardMenu::ToastText(), c.toast);
    }
}

// The unlock times are written as the cycle starts, day N at N - 1 days, to the second.
TEST(DailyRewardSystem, UnlockTimesAreStoredFromTheCycleStartToTheSecond) {
    RewardMenu m;
    // Taken before the menu opens, because opening is what starts the cycle and writes the times.
    const GameUtility::DateTime opened = GameUtility::Now();
    m.OpenAndSettle();
    for (int day = 2; day <= DailyRewardSystem::kDays; ++day) {
        SCOPED_TRACE(day);
        const auto stored =
            GameUtility::ParseDateTime(RewardMenu::Store().GetString(DailyRewardSystem::TimeKey(day)));
        ASSERT_TRUE(stored.has_value());
        // Stored times have no fractions of a second, so the start is cut to whole seconds as
        // well. Day 2 is then one day after it and day 7 six days.
        const auto expected = std::chrono::floor<std::chrono::seconds>(opened) + std::chrono::days(day - 1);
        // Leaves room for the moment between reading the clock and the menu writing its times.
        EXPECT_LE(std::chrono::abs(*stored - expected), std::chrono::seconds(2));
    }
}

// A collection that cannot reach the disk (a full disk) is not shown as paid: no notice, the
// window stays, the toast says so; the failed commit undoes it in memory too, so the profile reads
// as before and the player can collect again. Runs in a child, so the file-size limit reaches
// nothing else.
TEST(DailyRewardSystem, ACollectionThatCannotBeStoredIsNotShownAsPaid) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // A failed expectation in the child would not reach the parent's results, so the child reports
    // through its exit code: 0 for success, otherwise the number of the first check that failed.
    if (child == 0) {
        int code = 0;
        {
            // The menu lives in an inner block because _exit runs no destructors; leaving the
            // block destroys it first.
            RewardMenu m;
            m.OpenAndSettle();
            const std::filesystem::path file = RewardMenu::Store().Path();
            std::error_code ec;
            // By default, writing past the file-size limit kills the process with this signal.
            // Ignored, the write fails with an error instead, as on a full disk.
            signal(SIGXFSZ, SIG_IGN);
            rlimit full{};
            getrlimit(RLIMIT_FSIZE, &full);
            // The limit holds for each file separately, so the larger of the store and its "-wal"
            // file is used: neither can grow beyond that size. Only the soft limit changes; the
            // hard one stays as getrlimit returned it.
            full.rlim_cur = std::max(std::filesystem::file_size(file, ec),
                                     std::filesystem::file_size(std::filesystem::path(file) += "-wal", ec));
            setrlimit(RLIMIT_FSIZE, &full);
            // Read after the menu has settled and before the tap, so the comparison below sees
            // only what the failed collection left behind.
            const int moneyBefore = m.profile().GetPlayerMoney();
            const std::string day1Before = RewardMenu::Store().GetString("Day1Bonus");
            m.Run("tap Button_GetReward\nwait 0.5");
            if (!m.controller().httpWindowStack().empty())
                code = 10;
            else if (m.controller().GetCurrentUIType() != UIType::SignPlane)
                code = 11;
            else if (RewardMenu::ToastText() != "Not saved yet, try again")
                code = 12;
            else if (RewardMenu::Store().UnsavedCount() != 0)
                code = 13;
            else if (m.profile().GetPlayerMoney() != moneyBefore ||
                     RewardMenu::Store().GetString("Day1Bonus") != day1Before)
                code = 14;
        }
        // Ends the child here, without exit handlers and without running the remaining tests a
        // second time.
        _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // False when a signal ended the child; only a normal exit has a code to read.
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed, status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: notice shown, 11: window closed, 12: toast, 13: left waiting to be written, 14: memory "
           "kept the collection";
}

}  // namespace
