/*
 * Checks how UIWindowManager turns a table of type names and JSON templates into live windows. The
 * fixture writes the table and the templates, then each test opens a Menu and asks for windows by
 * type. GetWindow makes a window on demand, while FindWindow looks one up without making it, which
 * lets the tests tell a destroyed or failed window from a live one. The cases follow a window from
 * its creation inside a holder, through destruction and a change of scene, to the errors for types
 * that cannot be built.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "MenuFixture.h"
#include "engine/core/ContentError.h"
#include "engine/ui/Image.h"

using namespace windowstest;

namespace {

class WindowCreation : public ScratchWindows {
protected:
    void SetUp() override {
        ScratchWindows::SetUp();
        // ShopPlane and Setting share one template, StartGame names a template that is not
        // written, and GameMenu names one with no window component. LeaderBoard is left out, which
        // the failure test relies on.
        Write("UIInterface/windows.json", R"({"windows": {
            "ShopPlane": "Plain", "Setting": "Plain", "StartGame": "Nowhere/Missing", "GameMenu": "NoWindow"}})");
        // With the anchors stretched over the parent, this sizeDelta makes the window 40 narrower
        // and 60 shorter than its holder. Nonzero offsets make a layout reset during parenting
        // show up.
        Write("UIInterface/Plain.json", R"({"name": "Plain", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1],
             "anchoredPosition": [12, -34], "sizeDelta": [-40, -60]},
            {"type": "UIBaseWindow"}]})");
        Write("UIInterface/NoWindow.json",
              R"({"name": "NoWindow", "components": [{"type": "RectTransform"}]})");
    }
    UIWindowManager& Manager() { return UIWindowManager::GetInstance(); }
};

}  // namespace

TEST_F(WindowCreation, AWindowIsMadeOnceInsideItsNamedHolder) {
    Menu menu;
    UIBaseWindow* shop = Manager().GetWindow(UIType::ShopPlane);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Manager().GetWindow(UIType::ShopPlane), shop) << "kept for the rest of the scene";
    EXPECT_NE(Manager().GetWindow(UIType::Setting), shop) << "one window per type, even from one template";

    EXPECT_EQ(shop->gameObject().name, "ShopPlane");
    EXPECT_EQ(shop->selfUIType, UIType::ShopPlane);
    EXPECT_EQ(shop->UIType(), UIType::ShopPlane);
    ASSERT_TRUE(shop->uiWindowPanel);
    UIWindowPanel& holder = *shop->uiWindowPanel;
    EXPECT_EQ(holder.gameObject().name, "ShopPlanePanel");
    EXPECT_EQ(holder.uiwindow.Get(), shop);
    EXPECT_EQ(shop->transform().GetParent(), &holder.transform());
    EXPECT_EQ(holder.transform().GetParent(), nullptr) << "a root until a layer takes it";
    ASSERT_NE(holder.bgImage, nullptr) << "the holder's own background";
    EXPECT_EQ(holder.bgImage, holder.gameObject().GetComponent<engine::Image>());

    // Under the holder the window keeps its own layout.
    auto* rect = shop->gameObject().GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition, engine::Vector2(12, -34));
    EXPECT_EQ(rect->sizeDelta, engine::Vector2(-40, -60));
}

// Windows live until their scene unloads; when someone destroys one, the next request makes it
// again, and the holder left empty goes with the old one.
TEST_F(WindowCreation, ADestroyedWindowIsMadeAgain) {
    struct Case {
        const char* what;
        bool destroyHolder;
    };
    for (const Case& c : {Case{"only the window destroyed", false}, Case{"the holder destroyed", true}}) {
        SCOPED_TRACE(c.what);
        Menu menu;
        UIMainController* controller = menu.Open();
        controller->Push(UIType::ShopPlane);
        UIBaseWindow* old = Manager().GetWindow(UIType::ShopPlane);
        // Held through a Ref because it is tested after the object has been destroyed, when a raw
        // pointer would dangle.
        engine::Ref<engine::GameObject> oldHolder = &old->uiWindowPanel->gameObject();
        engine::Destroy(c.destroyHolder ? oldHolder.Get() : &old->gameObject());
        // The frame lets the destruction take effect before the lookup.
        menu.Frames(1);
        EXPECT_EQ(Manager().FindWindow(UIType::ShopPlane), nullptr);

        UIBaseWindow* fresh = Manager().GetWindow(UIType::ShopPlane);
        ASSERT_NE(fresh, nullptr);
        EXPECT_TRUE(fresh->IsAlive());
        EXPECT_EQ(fresh->gameObject().name, "ShopPlane");
        EXPECT_EQ(fresh->uiWindowPanel->uiwindow.Get(), fresh);
        menu.Frames(1);
        EXPECT_FALSE(oldHolder) << "no empty holder left covering the screen";
        // The old holder is gone by now, and its removal must not have taken the new window or its
        // entry in the manager with it.
        EXPECT_EQ(Manager().GetWindow(UIType::ShopPlane), fresh);
    }
}

TEST_F(WindowCreation, AWindowOfTheLastSceneIsMadeAgainInTheNewOne) {
    // Declared outside the block so that it outlives the first Menu and can show that the window
    // died with it.
    engine::Ref<UIBaseWindow> before;
    {
        Menu first;
        before = Manager().GetWindow(UIType::Setting);
        ASSERT_TRUE(before);
    }
    EXPECT_FALSE(before) << "gone with its world";
    Menu second;
    UIBaseWindow* after = Manager().GetWindow(UIType::Setting);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->IsAlive());
}

TEST_F(WindowCreation, ATypeWithoutATemplateFails) {
    Menu menu;
    EXPECT_THROW(Manager().GetWindow(UIType::UnKnown), std::out_of_range);
    EXPECT_THROW(Manager().GetWindow(UIType::LeaderBoard), std::out_of_range) << "not in this table";

    struct Case {
        UIType type;
        const char* message;
    };
    for (const Case& c :
         {Case{UIType::StartGame, "UIInterface/Nowhere/Missing"},
          Case{UIType::GameMenu, "UIInterface/NoWindow.json: a window template needs a window"}}) {
        SCOPED_TRACE(std::string(UITypeName(c.type)));
        try {
            Manager().GetWindow(c.type);
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // A failed creation must leave no half-built window registered, or a later request could
        // return it.
        EXPECT_EQ(Manager().FindWindow(c.type), nullptr);
    }
}
