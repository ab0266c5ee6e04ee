/*
 * Drives the menu's windows in a headless run and checks what the template table, the window
 * controller and the loader make of them. The tests that use the controller open the root canvas
 * first, push window types, step the clock until the animations are over, then look at layers,
 * stacks, text and visibility. Closing goes through real pointer events on the button, so hit
 * testing is covered too. Window manager, overlays, screen size and language are shared by the
 * whole process, so order of setup matters.
 */
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/core/ContentError.h"
#include "engine/resources/Resources.h"
#include "engine/sdk/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/windows/UIAdaptation.h"
#include "frontend/windows/UIEmptyWindow.h"
#include "frontend/windows/UIResourceDefines.h"

using namespace windowstest;

TEST(MenuContent, TheWindowTableNamesEveryWindowType) {
    const auto& table = UIResourceDefines::windowTemplatePathDic();
    // Adding or removing a window type changes this count, so the table and the test have to move
    // together.
    EXPECT_EQ(table.size(), 16u);
    EXPECT_EQ(table.at(UIType::ShopPlane), "ShopPlane");
    EXPECT_EQ(table.at(UIType::SignPlane), "DailyBonus");
    EXPECT_EQ(table.at(UIType::RecieveRewardPlane), "RecieveReward");
    // A lookup with at() throws for a type without an entry, where operator[] on a map would
    // quietly add one.
    EXPECT_THROW(table.at(UIType::UnKnown), std::out_of_range);
    for (const auto& [type, path] : table)
        EXPECT_EQ(ResourceManager::GetInstance().GetWindowTemplatePath(type),
                  UIResourceDefines::UIRelativePath + path);
}

// Every window of the game whose screen is not built yet opens from its template, shows a title
// and closes through its own close button, as a player would close it, leaving the home view.
// Built screens are tested with their own code.
TEST(MenuContent, EveryWindowOpensAndClosesThroughItsCloseButton) {
    // Built windows load their clips, which the build synthesizes into its own overlay.
    engine::Resources::ClearOverlays();
    engine::Resources::AddDefaultOverlays();
    // A type listed here must not be a UIEmptyWindow, and one left out must be. When a window gets
    // its own screen, its type has to join this set or the cast check below fails.
    const std::set<UIType> built{UIType::GameQuitPlane,  UIType::MapChoosePlane,  UIType::Loading,
                                 UIType::SignPlane,      UIType::FreeRewardPlane, UIType::RecieveRewardPlane,
                                 UIType::DailyTaskPlane, UIType::LuckDrawPlane,   UIType::ShopPlane,
                                 UIType::CharacterPlane, UIType::Setting,         UIType::LeaderBoard,
                                 UIType::SelfProfile};
    for (const auto& [type, path] : UIResourceDefines::windowTemplatePathDic()) {
        SCOPED_TRACE(path);
        // A new run for each type, so that each window opens on a controller of its own.
        Menu menu;
        UIMainController* controller = menu.Open();
        UIBaseWindow* window = UIWindowManager::GetInstance().GetWindow(type);
        ASSERT_NE(window, nullptr);
        auto* empty = dynamic_cast<UIEmptyWindow*>(window);
        if (built.count(type)) {
            EXPECT_EQ(empty, nullptr) << "its own screen";
            continue;
        }
        ASSERT_NE(empty, nullptr) << "until its screen is built";
        const bool popup = empty->popup;
        // Not fatal: the rest of the loop follows the popup flag either way and still checks the
        // right layer and stack.
        EXPECT_FALSE(popup) << "the popups are built";
        if (popup)
            controller->HttpPush(type);
        else
            controller->Push(type);
        // One second is 60 steps of 1/60 s, enough for the opening animation to finish.
        menu.Seconds(1);
        ASSERT_TRUE(menu.Shown(type));
        // An ordinary window sits in the front layer and hides the home view; a popup sits in the
        // help layer and leaves it visible.
        EXPECT_EQ(menu.LayerOf(type), popup ? "UIRootHelp" : "UIRootFront");
        EXPECT_EQ(menu.MainPlaneShown(), popup);
        auto* title =
            GameUtility::FindDeepChild<engine::Text>(&window->transform(), UIEmptyWindow::kTitleName);
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->text.empty());
        auto* group = window->gameObject().GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        EXPECT_FLOAT_EQ(group->alpha, 1) << "fully open";
        EXPECT_FLOAT_EQ(window->transform().GetLocalScale().x, 1);

        ASSERT_NE(empty->closeButton(), nullptr);
        menu.Tap(empty->closeButton()->gameObject());
        // The tap runs no frame, so the type must leave its stack at once, while the window itself
        // is still fading out.
        EXPECT_TRUE(controller->windowStack().empty());
        EXPECT_TRUE(controller->httpWindowStack().empty());
        // 20 frames are a third of a second: the window is still active but already partly
        // transparent.
        menu.Frames(20);
        EXPECT_TRUE(menu.Shown(type)) << "closing";
        EXPECT_LT(group->alpha, 1);
        menu.Seconds(1);
        EXPECT_FALSE(menu.Shown(type));
        // Shown() would also be false under an inactive parent; this proves that the holder itself
        // was switched off.
        EXPECT_FALSE(menu.Holder(type)->activeSelf());
        EXPECT_TRUE(menu.MainPlaneShown());
    }
}

// Touches on an open window never reach what lies below it.
TEST(MenuContent, AWindowTakesTheTouchesMeantForTheScreenBelow) {
    Menu menu;
    UIMainController* controller = menu.Open();
    controller->Push(UIType::MoreGame);
    controller->Push(UIType::Setting);
    menu.Seconds(1);
    auto* behind = dynamic_cast<UIEmptyWindow*>(menu.Window(UIType::MoreGame));
    ASSERT_NE(behind, nullptr);
    // Without this check the test could pass for the wrong reason, since a hidden window takes no
    // tap anyway.
    ASSERT_TRUE(menu.Shown(UIType::MoreGame)) << "visible behind";
    // The settings cover the close button of the window behind: the tap lands on them and closes nothing.
    menu.Tap(behind->closeButton()->gameObject());
    // The stack lists the oldest window first, so the last entry is the one on top.
    EXPECT_EQ(controller->windowStack(), (std::vector<UIType>{UIType::MoreGame, UIType::Setting}));
}

// Without a window controller (a window shown in a match) the close button closes it directly.
TEST(MenuContent, AWindowShownOutsideTheControllerClosesItself) {
    struct Case {
        UIType type;
        const char* closeButton;
    };
    for (const Case& c :
         {Case{UIType::MoreGame, "Button_Close"}, Case{UIType::FreeRewardPlane, "Button_Cancel"}}) {
        SCOPED_TRACE(std::string(UITypeName(c.type)));
        // Open() is not called here, so this run makes no controller and the window needs a canvas
        // built by hand.
        Menu menu;
        engine::GameObject* canvas = menu.app.world().ActiveScene().CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        UIBaseWindow* window = UIWindowManager::GetInstance().GetWindow(c.type);
        ASSERT_NE(window, nullptr);
        // The panel holding the window is what gets attached, and the enable hook is called by
        // hand because no controller does it.
        window->uiWindowPanel->transform().SetParent(&canvas->transform(), false);
        window->OnWindowEnable();
        menu.Seconds(1);
        auto* close = GameUtility::FindDeepChild<engine::GameObject>(&window->transform(), c.closeButton);
        ASSERT_NE(close, nullptr);
        menu.Tap(*close);
        menu.Seconds(1);
        EXPECT_FALSE(menu.Shown(c.type));
    }
}

TEST(MenuContent, TheCanvasMatchesHeightOnScreensWiderThanSixteenByNine) {
    struct Case {
        float width, height, match;
    };
    // The limit is 16:9, about 1.778, and it is exclusive: 1280 x 720 gives 0, while 1281 x 720,
    // about 1.779, already gives 1. Narrower and upright screens stay at 0.
    for (const Case& c : {Case{1280, 720, 0}, Case{2340, 1080, 1}, Case{1024, 768, 0}, Case{720, 1280, 0},
                          Case{1281, 720, 1}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Menu menu;
        // The Menu constructor sets 1280 x 720, so the size must be changed after it and before
        // Open() creates the root.
        engine::Canvas::SetScreenSize({c.width, c.height});
        menu.Open();
        EXPECT_EQ(menu.root->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, c.match);
    }
    Menu menu;
    engine::GameObject* bare = menu.app.world().ActiveScene().CreateGameObject("Bare");
    // On an object that was given no canvas scaler the component throws instead of doing nothing.
    EXPECT_THROW(bare->AddComponent<UIAdaptation>(), engine::ContentError);
}

// The title is the run's language, read each time the window shows.
TEST(MenuContent, AWindowTitleIsInTheRunsLanguage) {
    struct Case {
        const char* language;
        const char* title;
    };
    for (const Case& c : {Case{"Japanese", "武器ショップ"}, Case{"Portuguese", "LOJA DE ARMAS"},
                          Case{"English", "WEAPON SHOP"}}) {
        SCOPED_TRACE(c.language);
        Menu menu;
        UIMainController* controller = menu.Open();
        // Set after the canvas is open but before the push, so the title has to be looked up when
        // the window shows.
        engine::Localization::Instance().SetLanguage(c.language);
        controller->Push(UIType::ShopPlane);
        auto* title = GameUtility::FindDeepChild<engine::Text>(&menu.Window(UIType::ShopPlane)->transform(),
                                                               UIEmptyWindow::kTitleName);
        ASSERT_NE(title, nullptr);
        // No frame has run since the push: the text must be in place as soon as Push returns.
        EXPECT_EQ(title->text, c.title);
    }
    // The language belongs to a singleton that outlives each Menu, so it is put back for the tests
    // that follow.
    engine::Localization::Instance().SetLanguage("English");
}

TEST(MenuContent, AWindowNamingAnUnknownTitleIsRefused) {
    Menu menu;
    // The override replaces only the title key of a working template, which leaves that key as the
    // cause of the error.
    const nlohmann::json broken = nlohmann::json::parse(R"({"template": "UIInterface/Common/EmptyWindow",
        "override": {"UIEmptyWindow": {"titleKey": "windows.NoSuchTitle"}}})");
    try {
        engine::PrefabLoader::Instantiate(broken, "UIInterface/Broken.json", menu.app.world().ActiveScene(),
                                          nullptr, nullptr, nullptr);
        ADD_FAILURE() << "accepted";
    } catch (const engine::ContentError& e) {
        // The message has to contain the bad key, so that whoever edits the content can find it.
        EXPECT_NE(std::string(e.what()).find("windows.NoSuchTitle"), std::string::npos) << e.what();
    }
}
