#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The game itself, headless, driven by a script on a data folder of the test's own.
class RewardsProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(::testing::TempDir()) /
                 ("rewards-program-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Standard output of the run; its status and standard error go to `status` and `err`.
    std::string Run(const std::string& script) {
        const fs::path file = folder / "script.txt";
        std::ofstream(file) << script;
        const fs::path errFile = folder / "stderr.txt";
        const std::string cmd = "env SDL_AUDIODRIVER=dummy LANGUAGE=en LANG=en_US.UTF-8 '" SKIRMISH_BINARY
                                "' --headless --seed 5 --script '" +
                                file.string() + "' --data-dir '" + (folder / "data").string() + "' 2>'" +
                                errFile.string() + "'";
        std::string out;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return out;
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
        const int raw = pclose(pipe);
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ostringstream text;
        text << std::ifstream(errFile).rdbuf();
        err = text.str();
        return out;
    }

    fs::path folder;
    int status = -1;
    std::string err;
};

// A player who comes back every day for a week collects the whole sign-in cycle: money on days
// 1, 3..6, the two weapons on days 2 and 7; the day after, a new cycle starts and day 1 pays again.
TEST_F(RewardsProgram, AWeekOfDailyVisitsCollectsTheWholeCycleAndStartsTheNext) {
    std::string script =
        "clock 2027-05-03 08:30:00\nwait 6\nwindow\ntap Button_GetReward\nwait 1\n"
        "text Text_RecieveNum\ntap Button_Close\nwait 1\n";
    for (int day = 2; day <= 7; ++day)
        script +=
            "clock +1d\ntap Menu_Sign\nwait 1\ntap Button_GetReward\nwait 1\ntext Text_RecieveNum\n"
            "tap Button_Close\nwait 1\n";
    script +=
        "get PlayerMoney\nget Day7Bonus\nget FirstWeapon\n"
        "clock +1d\nrestart\nwait 6\nwindow\ntap Menu_Sign\nwait 1\nget Day1Bonus\nget day2Time\n"
        "tap Button_GetReward\nwait 1\ntext Text_RecieveNum\nget PlayerMoney\n";
    std::string out = Run(script);
    EXPECT_EQ(status, 0) << err;
    // The new cycle is dated from the moment it started, a few seconds into the day.
    const std::string unlock = "get day2Time = 2027-05-11 08:30:";
    const size_t at = out.find(unlock);
    ASSERT_NE(at, std::string::npos) << out;
    out.erase(at + unlock.size(), 2);
    EXPECT_EQ(out,
              "window = SignPlane none\n"
              "text Text_RecieveNum = X2500\n"
              "text Text_RecieveNum = Desert Eagle\n"
              "text Text_RecieveNum = X5000\n"
              "text Text_RecieveNum = X7500\n"
              "text Text_RecieveNum = X10000\n"
              "text Text_RecieveNum = X15000\n"
              "text Text_RecieveNum = Scar20\n"
              "get PlayerMoney = 40000\n"
              "get Day7Bonus = true\n"
              "get FirstWeapon = 10\n"
              "window = none none\n"
              "get Day1Bonus = false\n" +
                  unlock +
                  "\n"
                  "text Text_RecieveNum = X2500\n"
                  "get PlayerMoney = 42500\n");
}

// The first start on a new calendar day clears the day's counters, targets and collected marks.
TEST_F(RewardsProgram, ANewDayClearsTheDailyTasks) {
    const std::string out =
        Run("clock 2027-05-03 22:00:00\nwait 6\ntap Button_Close\nwait 1\ntap Menu_Task\nwait 1\n"
            "set killCount 12\nset KillCount_Collected 1\nget KillCount_MaxNum\nclock +2h\nrestart\nwait 6\n"
            "get killCount\nget KillCount_Collected\nget KillCount_MaxNum\n");
    EXPECT_EQ(status, 0) << err;
    const std::string target = out.substr(0, out.find('\n'));
    EXPECT_NE(target, "get KillCount_MaxNum = 0") << "drawn when the window was created";
    EXPECT_EQ(out.substr(out.find('\n') + 1),
              "get killCount = 0\nget KillCount_Collected = 0\nget KillCount_MaxNum = 0\n");
}

}  // namespace
