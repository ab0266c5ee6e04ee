/*
 * Drives the quit confirmation through a real menu: windows are pushed on the controller, buttons
 * are tapped, and the window stack, the visible windows and the app's quit request are read back.
 * Most checks come after some frames have been stepped, because showing, hiding and quitting take
 * time. The localization test also switches a process-wide language, which it puts back at the
 * end. The last test skips the menu's own window and builds a bare one to see it rejected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/Localization.h"
#include "engine/ui/Text.h"
#include "frontend/services/GameUtility.h"
#include "frontend/windows/MenuFixture.h"
#include "match/GameQuitPanel.h"

using windowstest::Menu;

namespace {

// Throws when the name is missing, so a renamed button fails the test with that name instead of
// dereferencing null.
engine::GameObject& Child(UIBaseWindow& window, const char* name) {
    engine::GameObject* g = GameUtility::FindDeepChild<engine::GameObject>(&window.transform(), name);
    if (!g) throw std::runtime_error(std::string("no ") + name);
    return *g;
}

// The quit confirmation of the menu, opened as the main menu opens it.
GameQuitPanel* OpenQuit(Menu& menu) {
    menu.Open();
    menu.controller->Push(UIType::GameQuitPlane);
    menu.Seconds(1);
    return dynamic_cast<GameQuitPanel*>(menu.Window(UIType::GameQuitPlane));
}

TEST(GameQuitPanel, QuitClosesTheAppATenthOfASecondLater) {
    Menu menu;
    GameQuitPanel* quit = OpenQuit(menu);
    ASSERT_NE(quit, nullptr);
    menu.Tap(Child(*quit, GameQuitPanel::kQuitGameName));
    // Brackets the delay from both sides: no request after four frames, a request by the eighth.
    // An immediate quit fails the first check, a much longer delay the second.
    menu.Frames(4);
    EXPECT_FALSE(menu.app.quitRequested()) << "not yet";
    menu.Frames(4);
    EXPECT_TRUE(menu.app.quitRequested());
}

TEST(GameQuitPanel, CancelReturnsToTheWindowBelow) {
    struct Case {
        const char* what;
        // Windows pushed before the quit window, and also the exact stack expected after
        // cancelling; empty means the home view lies directly below.
        std::vector<UIType> below;
    };
    for (const Case& c : {Case{"from the home view", {}}, Case{"over the settings", {UIType::Setting}}}) {
        SCOPED_TRACE(c.what);
        Menu menu;
        menu.Open();
        for (UIType t : c.below) menu.controller->Push(t);
        menu.controller->Push(UIType::GameQuitPlane);
        menu.Seconds(1);
        auto* quit = dynamic_cast<GameQuitPanel*>(menu.Window(UIType::GameQuitPlane));
        ASSERT_NE(quit, nullptr);
        menu.Tap(Child(*quit, GameQuitPanel::kCancelQuitName));
        // The stack is already popped right after the tap, while the window itself is given a
        // second to disappear before Shown is checked.
        EXPECT_EQ(menu.controller->windowStack(), c.below);
        menu.Seconds(1);
        EXPECT_FALSE(menu.Shown(UIType::GameQuitPlane));
        EXPECT_EQ(menu.MainPlaneShown(), c.below.empty());
        EXPECT_FALSE(menu.app.quitRequested());
    }
}

// The question and both answers are in the run's language.
TEST(GameQuitPanel, ItsTextsComeFromTheLocalizationTables) {
    const std::string saved{engine::Localization::Instance().Language()};
    for (const char* language : {"English", "Japanese"}) {
        SCOPED_TRACE(language);
        // Set before the menu is built, so that the window's labels are filled in this language.
        engine::Localization::Instance().SetLanguage(language);
        Menu menu;
        GameQuitPanel* quit = OpenQuit(menu);
        ASSERT_NE(quit, nullptr);
        auto text = [&](const char* holder) {
            return GameUtility::FindDeepChild<engine::Text>(&Child(*quit, holder).transform(), "Label")->text;
        };
        EXPECT_EQ(text(GameQuitPanel::kQuitGameName),
                  engine::Localization::Instance().Text("menu.quitConfirm"));
        EXPECT_EQ(text(GameQuitPanel::kCancelQuitName),
                  engine::Localization::Instance().Text("menu.quitCancel"));
        // Equality alone would also hold if both the label and the table entry were empty.
        EXPECT_FALSE(text(GameQuitPanel::kQuitGameName).empty());
    }
    engine::Localization::Instance().SetLanguage(saved);
}

TEST(GameQuitPanel, AQuitWindowWithoutItsButtonsIsBrokenContent) {
    Menu menu;
    engine::GameObject* bare = menu.app.world().ActiveScene().CreateGameObject("GameQuitPlane");
    // The missing buttons are noticed while the component is being added, so the exception comes
    // out of AddComponent itself.
    EXPECT_THROW(bare->AddComponent<GameQuitPanel>(), engine::ContentError);
}

}  // namespace
