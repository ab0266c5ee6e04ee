/*
 * Loads the touch-control and weapon-chooser templates and checks the names, canvas orders, ids
 * and component references that lookups by path depend on. Templates are instantiated into the
 * fixture's scene and children are found by path from the root, so a renamed object fails here by
 * name. Sprite checks go through the shared sprite library, first for the pictures on the touch
 * controls and then for the shop picture of each weapon in the fixture's catalogue.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "controls_hud/ControlsMatch.h"
#include "controls_hud/HudSprites.h"
#include "controls_hud/WeaponChooseInGame.h"
#include "controls_hud/WeaponChooseItemInGame.h"
#include "engine/input/TouchControl.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// The names, layers and ids the autopilot, the HUD and the layout customisation rely on.
class MatchControlsTemplate : public controls_test::ControlsMatch {};

TEST_F(MatchControlsTemplate, TouchControlsCarryTheirKitNamesAndDistinctLayoutIds) {
    GameObject* root = Instantiate("UIInterface/hud/TouchControls");
    EXPECT_EQ(root->name, "TouchControls");
    ASSERT_NE(root->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(root->GetComponent<Canvas>()->sortingOrder, 10);
    ASSERT_NE(root->GetComponent<CanvasScaler>(), nullptr);
    EXPECT_EQ(root->GetComponent<CanvasScaler>()->referenceResolution, Vector2(1280, 720));

    struct Control {
        const char* object;
        const char* kitName;
    };
    // Object name and kit name differ for two entries: the object Button_Grenade reports as
    // Grenade and Button_MedKit as MedKit. Renaming one side must not drag the other along.
    const std::vector<Control> controls = {
        {"moveJoystick", "moveJoystick"},
        {"rotatePad", "rotatePad"},
        {"Fire", "Fire"},
        {"FireLeft", "FireLeft"},
        {"Zoom", "Zoom"},
        {"Crouch", "Crouch"},
        {"Reload", "Reload"},
        {"Jump", "Jump"},
        {"Button_Grenade", "Grenade"},
        {"Button_MedKit", "MedKit"},
    };
    std::set<int> ids;
    for (const Control& c : controls) {
        SCOPED_TRACE(c.object);
        Transform* t = root->transform().Find(c.object);
        // Fatal checks guard the pointers used below, so the first missing control ends the test,
        // with the trace above naming it.
        ASSERT_NE(t, nullptr);
        auto* control = t->gameObject().GetComponent<TouchControl>();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->controlName, c.kitName);
        EXPECT_GE(control->layoutId, 0);
        // Inserting an id that is already in the set returns false in second, so two controls
        // sharing a layout id fail at the later one.
        EXPECT_TRUE(ids.insert(control->layoutId).second) << "layout id " << control->layoutId << " twice";
    }
    for (const char* counter : {"Button_Grenade/Text_Count", "Button_MedKit/Text_Count"}) {
        SCOPED_TRACE(counter);
        Transform* t = root->transform().Find(counter);
        ASSERT_NE(t, nullptr);
        EXPECT_NE(t->gameObject().GetComponent<Text>(), nullptr);
    }
    // Every picture is drawn from its descriptor, none falls back to a blank square.
    for (Image* img : root->GetComponentsInChildren<Image>(true)) {
        // An image without a sprite name has no descriptor to look up, so it is passed over.
        if (img->sprite.empty()) continue;
        SCOPED_TRACE(img->sprite);
        EXPECT_TRUE(SpriteLibrary::Shared().Has(img->sprite));
        // Being registered is not enough: a sprite one pixel wide counts as the blank fallback and
        // fails here.
        EXPECT_GT(SpriteLibrary::Shared().Get(img->sprite).width, 1);
    }
}

TEST_F(MatchControlsTemplate, TheWeaponChooserStartsHiddenWithItsGridsAndRowParts) {
    GameObject* panel = Instantiate("UIInterface/hud/WeaponChooseInGame");
    EXPECT_EQ(panel->name, "WeaponChooseInGame");
    EXPECT_FALSE(panel->activeSelf());
    ASSERT_NE(panel->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(panel->GetComponent<Canvas>()->sortingOrder, 30);
    EXPECT_NE(panel->GetComponent<WeaponChooseInGame>(), nullptr);
    // The hidden state is checked first because this call ends it; the instance comparison below
    // is made with the panel active.
    panel->SetActive(true);
    auto* chooser = panel->GetComponent<WeaponChooseInGame>();
    EXPECT_EQ(WeaponChooseInGame::instance, chooser);
    ASSERT_TRUE(chooser->_ownedWeaponContent);
    EXPECT_EQ(chooser->_ownedWeaponContent->name, "GridLayOutGroup");
    ASSERT_TRUE(chooser->_unownedWeaponContent);
    EXPECT_EQ(chooser->_unownedWeaponContent->name, "GridLayOutGroup_Unowned");

    // The row is built from the chooser's own template reference, so a template that lacks one of
    // the four parts fails here, before a real list is filled from it.
    GameObject* row = Instantiate(chooser->itemTemplate);
    auto* item = row->GetComponent<WeaponChooseItemInGame>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->_weaponIconImg);
    EXPECT_TRUE(item->_weaponNameTxt);
    EXPECT_TRUE(item->_ownedEffect);
    EXPECT_TRUE(item->_equipBtn);
}

TEST_F(MatchControlsTemplate, EveryShopPictureOfTheCatalogueIsADrawableDescriptor) {
    for (const WeaponItem& item : weapons->weapons) {
        SCOPED_TRACE(item.displayName);
        // The existence check needs the .json ending, while Ensure and Get take the bare sprite
        // path. A missing descriptor ends the test at that weapon.
        ASSERT_TRUE(Resources::Exists(item.shopGunSprite + ".json"));
        HudSprites::Ensure(item.shopGunSprite);
        EXPECT_GT(SpriteLibrary::Shared().Get(item.shopGunSprite).width, 1);
    }
}

}  // namespace
