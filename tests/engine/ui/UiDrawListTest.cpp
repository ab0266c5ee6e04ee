/*
 * Builds small canvases and checks the draw list that UiDrawListBuilder::Build returns for them:
 * which commands it holds, in what order, and with which colour, clip, rect, font size and fill. A
 * list shows the scene as it was when built, so the tests set up first, build after, and build
 * again after a change. Images are named after their sprites, so one row of strings tells both the
 * order and what was left out. Rects are in pixels of a 1280 x 720 screen, from the top left with
 * y downwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawListBuilder.h"

using namespace engine;

namespace {

class DrawList : public uitest::UiScene {
protected:
    // An image whose sprite is its own name, so commands can be told apart.
    Image* MakeImage(const std::string& name, GameObject* parent, float x, float y, float w, float h) {
        // x and y count from the parent's top left corner: Across at (150, 50) inside View at
        // (100, 100) lands at (250, 150) on screen.
        GameObject* g = MakeScreenRect(name, parent, x, y, w, h);
        auto* img = g->AddComponent<Image>();
        img->sprite = name;
        return img;
    }
    // Keeps the list order. A text command shows as "text:" plus its string, so it cannot pass for
    // an image of the same name.
    static std::vector<std::string> Sprites(const UiDrawList& list) {
        std::vector<std::string> out;
        for (auto& c : list.commands)
            out.push_back(c.kind == UiDrawCommand::Kind::Text ? "text:" + c.text : c.sprite);
        return out;
    }
    // Gives the first command with this sprite, or null when the image was not drawn. The result
    // points into the list, which must outlive it.
    static const UiDrawCommand* Find(const UiDrawList& list, const std::string& sprite) {
        for (auto& c : list.commands)
            if (c.sprite == sprite) return &c;
        return nullptr;
    }
};

// Popups is made first but has sort order 1, so it comes after everything in Main. Within a canvas
// a parent comes before its children and a whole subtree before the next sibling, which puts Icon
// ahead of Footer. The inactive image yields no command.
TEST_F(DrawList, BackToFrontByCanvasOrderThenHierarchy) {
    GameObject* popup = MakeCanvas("Popups", 1);
    MakeImage("Popup", popup, 0, 0, 100, 100);
    GameObject* main = MakeCanvas("Main", 0);
    Image* panel = MakeImage("Panel", main, 0, 0, 400, 400);
    Image* row = MakeImage("Row", &panel->gameObject(), 0, 0, 100, 100);
    MakeImage("Icon", &row->gameObject(), 0, 0, 10, 10);
    MakeImage("Footer", &panel->gameObject(), 0, 300, 100, 100);
    MakeImage("Hidden", main, 0, 0, 10, 10)->gameObject().SetActive(false);

    UiDrawList list = UiDrawListBuilder::Build();
    EXPECT_EQ(list.screenWidth, 1280);
    EXPECT_EQ(list.screenHeight, 720);
    EXPECT_EQ(Sprites(list), (std::vector<std::string>{"Panel", "Row", "Icon", "Footer", "Popup"}));

    // Bringing a sibling to the front draws it last.
    row->transform().SetAsLastSibling();
    EXPECT_EQ(Sprites(UiDrawListBuilder::Build()),
              (std::vector<std::string>{"Panel", "Footer", "Row", "Icon", "Popup"}));
}

// An image's alpha is multiplied by that of the groups above it: Panel 0.5, Card 0.5 x 0.5 = 0.25,
// Icon 0.8 x 0.25 = 0.2. Only alpha is scaled, so Icon's red stays 1.
TEST_F(DrawList, CanvasGroupAlphaMultipliesThroughChildren) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* panel = MakeImage("Panel", canvas, 0, 0, 400, 400);
    panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* card = MakeImage("Card", &panel->gameObject(), 0, 0, 100, 100);
    card->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* icon = MakeImage("Icon", &card->gameObject(), 0, 0, 10, 10);
    icon->color = {1, 0, 0, 0.8f};
    Image* badge = MakeImage("Badge", &panel->gameObject(), 200, 0, 10, 10);
    auto* own = badge->gameObject().AddComponent<CanvasGroup>();
    own->alpha = 0.9f;
    // Cuts Badge off from Panel's group, so it ends at 0.9 and not at 0.45.
    own->ignoreParentGroups = true;
    // A group alpha of 0 leaves the image out of the list instead of adding an invisible command.
    Image* gone = MakeImage("Gone", &panel->gameObject(), 300, 0, 10, 10);
    gone->gameObject().AddComponent<CanvasGroup>()->alpha = 0;

    UiDrawList list = UiDrawListBuilder::Build();
    EXPECT_EQ(Sprites(list), (std::vector<std::string>{"Panel", "Card", "Icon", "Badge"}));
    EXPECT_FLOAT_EQ(Find(list, "Panel")->color.a, 0.5f);
    EXPECT_FLOAT_EQ(Find(list, "Card")->color.a, 0.25f);
    EXPECT_FLOAT_EQ(Find(list, "Icon")->color.a, 0.2f);
    EXPECT_FLOAT_EQ(Find(list, "Icon")->color.r, 1);
    EXPECT_FLOAT_EQ(Find(list, "Badge")->color.a, 0.9f);
}

// View covers x 100 to 300 and y 100 to 200. Across reaches past that, so it keeps its full rect
// and leaves the cutting to the clip; Outside starts at y = 400 and gets no command.
TEST_F(DrawList, MasksClipTheirChildrenAndCullWhatLiesOutside) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* view = MakeImage("View", canvas, 100, 100, 200, 100);
    view->gameObject().AddComponent<RectMask2D>();
    MakeImage("Inside", &view->gameObject(), 10, 10, 50, 50);
    MakeImage("Across", &view->gameObject(), 150, 50, 100, 100);
    MakeImage("Outside", &view->gameObject(), 0, 300, 50, 50);
    // A second mask inside narrows the clip to the overlap.
    Image* inner = MakeImage("Inner", &view->gameObject(), 100, 0, 200, 50);
    // Inner still clips its children though its own image is not drawn, which is why the expected
    // names lack it.
    inner->gameObject().AddComponent<Mask>()->showMaskGraphic = false;
    MakeImage("Deep", &inner->gameObject(), 0, 0, 200, 50);

    UiDrawList list = UiDrawListBuilder::Build();
    EXPECT_EQ(Sprites(list), (std::vector<std::string>{"View", "Inside", "Across", "Deep"}));
    EXPECT_EQ(Find(list, "View")->clip.width, 0);  // the mask's own graphic is not clipped by it
    uitest::ExpectRect(Find(list, "Inside")->clip, 100, 100, 200, 100);
    uitest::ExpectRect(Find(list, "Across")->rect, 250, 150, 100, 100);
    uitest::ExpectRect(Find(list, "Across")->clip, 100, 100, 200, 100);
    // Inner spans x 200 to 400 and y 100 to 150; its overlap with View is 100 x 50 at (200, 100).
    uitest::ExpectRect(Find(list, "Deep")->clip, 200, 100, 100, 50);
}

// The screen is two thirds of the 1920 x 1080 reference on both axes, so font size 30 becomes 20
// and the 600 x 90 rect becomes 400 x 60.
TEST_F(DrawList, TextSizeFollowsTheCanvasScale) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    GameObject* label = MakeScreenRect("Title", canvas, 0, 0, 600, 90);
    auto* text = label->AddComponent<Text>();
    // The string holds bytes outside ASCII, which must reach the command unchanged.
    text->text = "\xE7\x8B\x99\xE5\x87\xBB Sniper";
    text->fontSize = 30;
    text->alignment = UiTextAlign::MiddleCenter;
    text->bold = true;
    text->color = {1, 1, 0, 1};
    GameObject* big = MakeScreenRect("Big", canvas, 0, 100, 600, 90);
    big->transform().SetLocalScale({3, 3, 1});
    big->AddComponent<Text>()->text = "x";
    // A Text without a string adds no command, hence two commands for three labels.
    MakeScreenRect("Empty", canvas, 0, 200, 600, 90)->AddComponent<Text>();

    UiDrawList list = UiDrawListBuilder::Build();
    // Asserted, not just expected, because the checks below index commands 0 and 1.
    ASSERT_EQ(list.commands.size(), 2u);
    const UiDrawCommand& c = list.commands[0];
    EXPECT_EQ(c.kind, UiDrawCommand::Kind::Text);
    EXPECT_EQ(c.text, text->text);
    EXPECT_EQ(c.fontSize, 20);
    EXPECT_EQ(c.align, UiTextAlign::MiddleCenter);
    EXPECT_TRUE(c.bold);
    EXPECT_EQ(c.color, (Color{1, 1, 0, 1}));
    uitest::ExpectRect(c.rect, 0, 0, 400, 60);
    EXPECT_EQ(list.commands[1].fontSize, 28);  // 14 x 3 x 2/3
}

TEST_F(DrawList, ImagesCarryFillTintAndRotation) {
    GameObject* canvas = MakeCanvas("Canvas");
    Image* bar = MakeImage("HpBar", canvas, 100, 100, 200, 20);
    bar->fillMethod = UiFillMethod::Horizontal;
    bar->fillAmount = 0.25f;
    bar->fillOrigin = 1;
    Image* over = MakeImage("Rating", canvas, 100, 200, 200, 20);
    over->fillMethod = UiFillMethod::Horizontal;
    over->fillAmount = 1.7f;  // ratings above the scale show a full bar
    Image* empty = MakeImage("Empty", canvas, 100, 300, 200, 20);
    empty->fillMethod = UiFillMethod::Radial360;
    // Nothing of the image would show at 0, so it gets no command.
    empty->fillAmount = 0;
    Image* arrow = MakeImage("Arrow", canvas, 600, 300, 100, 50);
    arrow->preserveAspect = true;
    auto* arrowRect = arrow->gameObject().GetComponent<RectTransform>();
    arrowRect->pivot = {0.5f, 0.5f};
    // With a centred pivot this places the centre. Anchored y counts upwards, so 325 pixels down
    // is -325, and the unrotated corner is (650 - 50, 325 - 25) = (600, 300).
    arrowRect->anchoredPosition = {650, -325};
    arrow->transform().SetLocalEulerAngles({0, 0, 30});
    Button* button = MakeButton("Shop", canvas, 800, 100, 100, 100);
    Image* face = button->gameObject().GetComponent<Image>();
    face->sprite = "Shop";
    face->color = {1, 0, 0, 1};
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    // The button must be held while the list is built: the pressed colour multiplies the image's
    // own, so red becomes 1 x 0.5 = 0.5.
    events->PointerDown(0, {850, 150});

    UiDrawList list = UiDrawListBuilder::Build();
    EXPECT_EQ(Sprites(list), (std::vector<std::string>{"HpBar", "Rating", "Arrow", "Shop"}));
    EXPECT_EQ(Find(list, "HpBar")->fill, UiFillMethod::Horizontal);
    EXPECT_FLOAT_EQ(Find(list, "HpBar")->fillAmount, 0.25f);
    EXPECT_EQ(Find(list, "HpBar")->fillOrigin, 1);
    EXPECT_FLOAT_EQ(Find(list, "Rating")->fillAmount, 1);
    const UiDrawCommand* a = Find(list, "Arrow");
    EXPECT_NEAR(a->rotation, 30, 1e-3f);
    // The rect is the unrotated one about the same centre (650, 325).
    uitest::ExpectRect(a->rect, 600, 300, 100, 50);
    EXPECT_TRUE(a->preserveAspect);
    EXPECT_EQ(Find(list, "Shop")->color, (Color{0.5f, 0, 0, 1}));
    events->PointerUp(0, {850, 150});
}

}  // namespace
