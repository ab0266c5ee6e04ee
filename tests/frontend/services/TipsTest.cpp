/*
 * Checks the toast message: where it attaches itself, how long it stays and how the game creates
 * it from a template. Enabling a toast moves it under the front end's window root, or else under
 * an object tagged as the UI root, and resets its transform. ShowTips then sets the text and
 * starts a wait, after which the object is destroyed. The window root, time scale, screen size and
 * resource root are static, so tests that change them can affect later ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ServicesTestSupport.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiEventSystem.h"
#include "frontend/services/GameUtility.h"
#include "frontend/services/Tips.h"

using engine::GameObject;

namespace {

class TipsTest : public ::testing::Test {
protected:
    // Runs after a failed assertion as well, and before the world member is destroyed, so no root
    // pointer or paused clock carries over into the next test.
    void TearDown() override {
        Tips::SetFrontEndWindowRoot(nullptr);
        engine::Time::SetTimeScale(1);
    }
    GameObject* MakeCanvas(const std::string& name) {
        GameObject* g = world.ActiveScene().CreateGameObject(name);
        g->AddComponent<engine::RectTransform>();
        g->AddComponent<engine::Canvas>();
        return g;
    }
    // A toast object placed oddly, so the reset on enabling shows.
    Tips* MakeToast(GameObject* parent = nullptr) {
        GameObject* g = world.ActiveScene().CreateGameObject("Tips", parent ? &parent->transform() : nullptr);
        // Inactive while the text child and the component are added, so that enabling happens
        // once, on a complete object.
        g->SetActive(false);
        g->transform().SetLocalScale({3, 3, 3});
        g->transform().SetLocalPosition({5, 6, 7});
        g->transform().SetLocalEulerAngles({0, 0, 30});
        GameObject* text = world.ActiveScene().CreateGameObject("Text_Content", &g->transform());
        text->AddComponent<engine::Text>();
        Tips* tips = g->AddComponent<Tips>();
        g->SetActive(true);
        return tips;
    }
    void Run(double seconds, float dt = 0.05f) {
        // Run(1.9) makes 38 steps of 0.05 s. The small margin keeps rounding in the running sum
        // from adding a 39th, which would blur the checks just before and after a deadline.
        for (double t = 0; t < seconds - 1e-6; t += dt) world.Step(dt);
    }
    engine::World world;
};

TEST_F(TipsTest, ParentsUnderTheFrontEndThenTheUIRootElseStays) {
    struct Case {
        const char* what;
        bool frontEnd;
        bool uiRoot;
        const char* expectedParent;
    };
    const std::vector<Case> cases = {
        {"front end present", true, true, "WindowRoot"},
        {"no front end, a UIRoot object", false, true, "HudCanvas"},
        {"neither", false, false, "Holder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world for each case, so a tagged object from an earlier case cannot be found as the UI
        // root.
        engine::World local;
        auto make = [&](const char* name) { return local.ActiveScene().CreateGameObject(name); };
        GameObject* windowRoot = make("WindowRoot");
        GameObject* hud = make("HudCanvas");
        if (c.uiRoot) hud->tag = Tips::kUIRootTag;
        GameObject* holder = make("Holder");
        Tips::SetFrontEndWindowRoot(c.frontEnd ? &windowRoot->transform() : nullptr);

        GameObject* g = local.ActiveScene().CreateGameObject("Tips", &holder->transform());
        g->SetActive(false);
        g->transform().SetLocalScale({3, 3, 3});
        g->transform().SetLocalPosition({5, 6, 7});
        g->transform().SetLocalEulerAngles({0, 0, 30});
        g->AddComponent<Tips>();
        // Enabling does the reparenting and the reset, so the odd scale, position and rotation
        // have to be set before this.
        g->SetActive(true);

        // A toast without a parent would make the name check below dereference null.
        ASSERT_NE(g->transform().GetParent(), nullptr);
        EXPECT_EQ(g->transform().GetParent()->gameObject().name, c.expectedParent);
        EXPECT_EQ(g->transform().GetLocalScale(), engine::Vector3(1));
        EXPECT_EQ(g->transform().GetLocalPosition(), engine::Vector3(0));
        EXPECT_EQ(g->transform().GetLocalRotation(), engine::Quaternion(1, 0, 0, 0));
    }
}

TEST_F(TipsTest, AFrontEndWhoseWindowRootIsGoneFallsBackToTheUIRoot) {
    GameObject* hud = MakeCanvas("HudCanvas");
    hud->tag = Tips::kUIRootTag;
    GameObject* windowRoot = MakeCanvas("WindowRoot");
    Tips::SetFrontEndWindowRoot(&windowRoot->transform());
    engine::Destroy(windowRoot);
    // Lets the destruction finish while the front end still has this root registered. The toast
    // then has to notice that the root is gone and go on to the tagged object.
    world.Step(0.02f);
    Tips* tips = MakeToast();
    EXPECT_EQ(tips->transform().GetParent(), &hud->transform());
}

TEST_F(TipsTest, ShowsTheTextAndGoesAwayAfterItsTimeEvenWhilePaused) {
    Tips* tips = MakeToast();
    ASSERT_NE(tips->contentText(), nullptr);
    tips->ShowTips("Ads No Fill", 2);
    EXPECT_EQ(tips->contentText()->text, "Ads No Fill");
    // Scaled time stands still from here on, so the toast can only disappear if its wait runs on
    // unscaled time.
    engine::Time::SetTimeScale(0);
    // A Ref turns false once its object is destroyed, whereas a plain pointer would be left
    // dangling.
    engine::Ref<GameObject> toast = &tips->gameObject();
    Run(1.9);
    EXPECT_TRUE(toast);
    // Brings the total to 2.1 s, just past the 2 s asked for.
    Run(0.2);
    EXPECT_FALSE(toast);
}

TEST_F(TipsTest, ASecondMessageRestartsTheWait) {
    Tips* tips = MakeToast();
    engine::Ref<GameObject> toast = &tips->gameObject();
    tips->ShowTips("first", 1);
    Run(0.8);
    tips->ShowTips("second", 1);
    // Now 1.6 s after the first message, whose 1 s would have run out, but only 0.8 s into the
    // second.
    Run(0.8);
    ASSERT_TRUE(toast);
    EXPECT_EQ(tips->contentText()->text, "second");
    // 1.1 s after the second message, so the restarted wait has ended.
    Run(0.3);
    EXPECT_FALSE(toast);
}

TEST_F(TipsTest, CreateDoMoveTipsShowsTheToastTemplateOnTheUI) {
    // Fixes the screen so that its centre, used below, is (640, 360).
    engine::Canvas::SetScreenSize({1280, 720});
    GameObject* root = MakeCanvas("UIRoot");
    root->tag = Tips::kUIRootTag;
    Tips* tips = GameUtility::CreateDoMoveTips("Not enough money", 1.5f);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->gameObject().name, "Tips");
    EXPECT_EQ(tips->transform().GetParent(), &root->transform());

    const engine::UiDrawList list = engine::UiDrawListBuilder::Build();
    const engine::UiDrawCommand* text = nullptr;
    // The pointer refers into list, which lives to the end of the test. If there were several text
    // commands, the last would be the one checked.
    for (const auto& cmd : list.commands)
        if (cmd.kind == engine::UiDrawCommand::Kind::Text) text = &cmd;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Not enough money");
    // Centred on the screen.
    EXPECT_NEAR(text->rect.x + text->rect.width / 2, 640, 1);
    EXPECT_NEAR(text->rect.y + text->rect.height / 2, 360, 1);
    // It takes no touches away from the screen below.
    auto* events = world.AddSystem(std::make_unique<engine::UiEventSystem>());
    // The toast's text lies right under this point, so a graphic on it that accepted raycasts
    // would make this true.
    EXPECT_FALSE(events->IsPointerOverUi(engine::Vector2(640, 360)));

    engine::Ref<GameObject> toast = &tips->gameObject();
    Run(1.6);
    EXPECT_FALSE(toast);
}

TEST_F(TipsTest, ATemplateWithoutTipsIsRefused) {
    services_test::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "UIInterface/Common");
    // The unnamed stream is closed at the end of this statement, so the template is fully written
    // before it is loaded. It describes an object with the right name but no Tips component.
    std::ofstream(dir.Path() / "UIInterface/Common/Tips.json") << R"({"name": "Tips"})";
    engine::Resources::SetRoot(dir.Path());
    EXPECT_THROW(GameUtility::CreateDoMoveTips("x", 1), engine::ContentError);
    // EXPECT_THROW does not leave the test when it fails, so the shared root is put back either
    // way. Otherwise later tests would look for their templates in a folder that is deleted with
    // dir.
    engine::Resources::SetRoot(SKIRMISH_SOURCE_ASSETS);
}

}  // namespace
