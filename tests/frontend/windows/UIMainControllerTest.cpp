#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/core/ContentError.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/Tips.h"

using namespace windowstest;

// With no window open, two presses of the back key within 0.5 s of game time quit; a lone press
// does nothing.
TEST(UIMainController, TheBackKeyTwiceWithinHalfASecondOfGameTimeQuits) {
    struct Case {
        const char* what;
        float timeScale;
        std::vector<double> pressesAt;  // real seconds from the first press
        bool quits;
    };
    const std::vector<Case> cases = {
        {"one press", 1, {0}, false},
        {"two presses 0.3 s apart", 1, {0, 0.3}, true},
        {"two presses 0.45 s apart", 1, {0, 0.45}, true},
        {"two presses 0.6 s apart", 1, {0, 0.6}, false},
        {"a third press 0.3 s after the second", 1, {0, 0.6, 0.9}, true},
        {"three presses 0.6 s apart", 1, {0, 0.6, 1.2}, false},
        {"0.8 s apart at half speed is 0.4 s of game time", 0.5f, {0, 0.8}, true},
        {"0.3 s apart at double speed is 0.6 s of game time", 2, {0, 0.3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Menu menu;
        UIMainController* controller = menu.Open();
        menu.Seconds(1);
        engine::Time::SetTimeScale(c.timeScale);
        double now = 0;
        for (double at : c.pressesAt) {
            menu.Seconds(at - now);
            now = at;
            menu.PressBackKey();
            now += kFrame;
        }
        menu.Seconds(1);
        EXPECT_EQ(menu.app.quitRequested(), c.quits);
        EXPECT_TRUE(controller->windowStack().empty()) << "the back key opens nothing";
    }
}

// The top window takes the back key when it can (the settings close on it), and a press that
// closed a window never counts towards quitting.
TEST(UIMainController, TheBackKeyClosesTheTopWindowFirst) {
    Menu menu;
    UIMainController* controller = menu.Open();
    controller->Push(UIType::ShopPlane);
    controller->Push(UIType::Setting);
    menu.Seconds(1);
    menu.PressBackKey();
    menu.Seconds(0.1);
    EXPECT_EQ(controller->windowStack(), std::vector<UIType>{UIType::ShopPlane})
        << "the settings, not the shop";
    menu.PressBackKey();
    menu.Seconds(1);
    EXPECT_FALSE(menu.app.quitRequested()) << "two quick presses, the first of which closed a window";
}

TEST(UIMainController, InstanceIsSetWhileTheControllerExists) {
    Menu menu;
    UIMainController* controller = menu.Open();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(UIMainController::instance, controller);
    EXPECT_EQ(controller->uiRootBack->gameObject().name, "UIRootBack");
    EXPECT_EQ(controller->uiRootFrontMain->gameObject().name, "UIRootFront");
    EXPECT_EQ(controller->uiRootHelp->gameObject().name, "UIRootHelp");
    engine::Destroy(menu.root);
    menu.Frames(1);
    EXPECT_EQ(UIMainController::instance, nullptr);
}

// The layers may also lie elsewhere in the scene; an object without a GameUIRoot gets one.
TEST(UIMainController, FindsItsLayersByNameAndRefusesAMissingOne) {
    Menu menu;
    engine::Scene& scene = menu.app.world().ActiveScene();
    for (const char* name : {"UIRootBack", "UIRootFront"}) scene.CreateGameObject(name);
    engine::GameObject* holder = scene.CreateGameObject("Controller");
    try {
        holder->AddComponent<UIMainController>();
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("'UIRootHelp'"), std::string::npos) << e.what();
    }
    engine::GameObject* help = scene.CreateGameObject("UIRootHelp");
    auto* controller = scene.CreateGameObject("Controller 2")->AddComponent<UIMainController>();
    ASSERT_NE(controller->uiRootHelp, nullptr);
    EXPECT_EQ(&controller->uiRootHelp->gameObject(), help);
    EXPECT_FALSE(controller->mainPlane);
    // With no home view the windows still open and close.
    controller->Push(UIType::ShopPlane);
    controller->Pop();
    EXPECT_TRUE(controller->windowStack().empty());
}

TEST(UIMainController, ToastsShowOverTheWindows) {
    Menu menu;
    UIMainController* controller = menu.Open();
    controller->HttpPush(UIType::FreeRewardPlane);
    Tips* toast = GameUtility::CreateDoMoveTips("hello", 2);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->transform().GetParent(), &controller->uiRootHelp->transform());
}
