#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// The game run by a script on a data folder of its own, as a player's taps would drive it.
class ScriptShop : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::path(::testing::TempDir()) / ("script-shop-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string Run(const std::string& script, int* status) {
        const fs::path file = folder / "script.txt";
        std::ofstream(file) << script;
        const std::string cmd = "env SDL_AUDIODRIVER=dummy LANGUAGE=en LANG=en_US.UTF-8 '" SKIRMISH_BINARY
                                "' --headless --seed 5 --script '" +
                                file.string() + "' --data-dir '" + (folder / "data").string() +
                                "' 2>/dev/null";
        std::string out;
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) return out;
        std::array<char, 4096> buf{};
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) out.append(buf.data(), n);
        const int raw = pclose(pipe);
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return out;
    }

    fs::path folder;
};

// From the main menu a player buys the Desert Eagle with exactly its price: the reward notice
// shows over the shop, the menu's counter reads 0 when home again, and after a restart the
// balance, the weapon and its place in the next match are still there.
TEST_F(ScriptShop, APurchaseShowsOnTheMenuAndSurvivesARestart) {
    int status = -1;
    const std::string out =
        Run("wait 6.5\n"
            "tap Button_Close\n"
            "wait 1\n"
            "set PlayerMoney 6000\n"
            "tap Menu_Shop\n"
            "wait 1.5\n"
            "tap Desert Eagle\n"
            "text Text_GunName\n"
            "tap Button_Buy\n"
            "wait 1\n"
            "get PlayerMoney\n"
            "window\n"
            "tap Button_Close\n"
            "wait 1\n"
            "tap Button_Close\n"
            "wait 2\n"
            "window\n"
            "text Text_Num\n"
            "restart\n"
            "wait 6.5\n"
            "get PlayerMoney\n"
            "get FirstWeapon\n"
            "get weapon\n",
            &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out,
              "text Text_GunName = Desert Eagle\n"
              "get PlayerMoney = 0\n"
              "window = ShopPlane RecieveRewardPlane\n"
              "window = none none\n"
              "text Text_Num = 0\n"
              "get PlayerMoney = 0\n"
              "get FirstWeapon = 3\n"
              "get weapon = 1110000000000000\n");
}

}  // namespace
