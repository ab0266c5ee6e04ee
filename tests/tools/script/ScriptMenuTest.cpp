#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "frontend/windows/MenuFixture.h"
#include "tools/script/ScriptDriver.h"
#include "tools/script/ScriptHost.h"
#include "tools/script/ScriptParser.h"

namespace {

using windowstest::Menu;

// The driver on the menu's window canvas from its template, with the game's own windows.
class MenuHost : public ScriptHost {
public:
    explicit MenuHost(Menu& menu) : menu_(menu) {}
    engine::World& world() override { return menu_.app.world(); }
    bool RunFrame() override {
        menu_.Frames(1);
        return true;
    }
    std::string Restart() override { return "not on the menu fixture"; }
    std::string Screenshot(const std::string&) override { return "not on the menu fixture"; }

private:
    Menu& menu_;
};

class ScriptOnTheMenu : public ::testing::Test {
protected:
    ScriptOnTheMenu() { menu.Open(); }

    std::string Run(const std::string& script) {
        const ScriptParser::Result parsed = ScriptParser::Parse(script);
        EXPECT_FALSE(parsed.error.has_value()) << parsed.error->message;
        std::ostringstream out;
        MenuHost host(menu);
        ScriptDriver driver(host, out);
        const std::optional<ScriptError> failed = driver.Run(parsed.commands);
        EXPECT_FALSE(failed.has_value()) << "line " << failed->line << ": " << failed->message;
        return out.str();
    }

    Menu menu;
};

// The window command reads the controller's stacks, and a tap on a close button a window and a
// popup both have closes the popup, which lies on top.
TEST_F(ScriptOnTheMenu, WindowNamesTheTopWindowsAndTheTopMostCloseButtonIsThePopups) {
    EXPECT_EQ(Run("window"), "window = none none\n");

    menu.controller->Push(UIType::MoreGame);
    menu.controller->HttpPush(UIType::RecieveRewardPlane);
    // Shown from the first frame of its opening; a close button takes taps once it has opened.
    EXPECT_EQ(Run("until RecieveRewardPlane/Frame/Button_Close\nwait 1\nwindow"),
              "window = MoreGame RecieveRewardPlane\n");

    EXPECT_EQ(Run("tap Button_Close\nwait 1\nwindow\nshown RecieveRewardPlane\nshown "
                  "MoreGame/Frame/Button_Close"),
              "window = MoreGame none\nshown RecieveRewardPlane = false\nshown MoreGame/Frame/Button_Close = "
              "true\n");
    EXPECT_EQ(Run("tap Button_Close\nwait 1\nwindow"), "window = none none\n");
    EXPECT_TRUE(menu.MainPlaneShown()) << "home again";
}

}  // namespace
