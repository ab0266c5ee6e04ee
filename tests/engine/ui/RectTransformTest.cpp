#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "UiTestScene.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using uitest::ExpectRect;

namespace {

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vector3 scale;
    UiRect screen;    // top-left origin, y down
    UiRect inParent;  // the canvas's space: lower-left origin, y up
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class RectLayout : public uitest::UiScene, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayout, PlacesTheRectOnAFullHdCanvas) {
    const LayoutCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = world.ActiveScene().CreateGameObject("Rect", &canvas->transform());
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    g->transform().SetLocalScale(c.scale);

    ExpectRect(rt->GetScreenRect(), c.screen.x, c.screen.y, c.screen.width, c.screen.height);
    ExpectRect(rt->GetRectInParentSpace(), c.inParent.x, c.inParent.y, c.inParent.width, c.inParent.height);
    // The local rect never includes the own scale and always has the pivot at its origin.
    UiRect local = rt->rect();
    EXPECT_NEAR(local.x, -c.pivot.x * local.width, 1e-3f);
    EXPECT_NEAR(local.y, -c.pivot.y * local.height, 1e-3f);
}

const Vector3 kOne{1, 1, 1};

INSTANTIATE_TEST_SUITE_P(Cases, RectLayout,
                         ::testing::Values(LayoutCase{"CentredPoint",
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {100, 50},
                                                      kOne,
                                                      {590, 335, 100, 50},
                                                      {590, 335, 100, 50}},
                                           LayoutCase{"LowerLeftCorner",
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {10, 20},
                                                      {100, 50},
                                                      kOne,
                                                      {10, 650, 100, 50},
                                                      {10, 20, 100, 50}},
                                           LayoutCase{"UpperRightCornerInset",
                                                      {1, 1},
                                                      {1, 1},
                                                      {1, 1},
                                                      {-10, -10},
                                                      {200, 100},
                                                      kOne,
                                                      {1070, 10, 200, 100},
                                                      {1070, 610, 200, 100}},
                                           LayoutCase{"StretchedWithMargins",
                                                      {0, 0},
                                                      {1, 1},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {-20, -40},
                                                      kOne,
                                                      {10, 20, 1260, 680},
                                                      {10, 20, 1260, 680}},
                                           LayoutCase{"StretchedAcrossRaised",
                                                      {0, .5f},
                                                      {1, .5f},
                                                      {.5f, .5f},
                                                      {0, 100},
                                                      {-100, 60},
                                                      kOne,
                                                      {50, 230, 1180, 60},
                                                      {50, 430, 1180, 60}},
                                           LayoutCase{"PivotUpperLeftAtCentre",
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {0, 1},
                                                      {0, 0},
                                                      {100, 50},
                                                      kOne,
                                                      {640, 360, 100, 50},
                                                      {640, 310, 100, 50}},
                                           LayoutCase{"ScaledAboutCentre",
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {.5f, .5f},
                                                      {0, 0},
                                                      {100, 50},
                                                      {2, 2, 1},
                                                      {540, 310, 200, 100},
                                                      {540, 310, 200, 100}},
                                           LayoutCase{"ScaledAboutLowerLeftPivot",
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {0, 0},
                                                      {100, 100},
                                                      {.5f, .5f, 1},
                                                      {0, 670, 50, 50},
                                                      {0, 0, 50, 50}}),
                         [](const auto& info) { return std::string(info.param.name); });

using RectTransformTest = uitest::UiScene;

TEST_F(RectTransformTest, NestedRectsLayOutAgainstTheirParentsRect) {
    GameObject* canvas = MakeCanvas("Canvas");
    // Left half of the screen.
    GameObject* panel = world.ActiveScene().CreateGameObject("Panel", &canvas->transform());
    auto* p = panel->AddComponent<RectTransform>();
    p->anchorMin = {0, 0};
    p->anchorMax = {.5f, 1};
    p->sizeDelta = {0, 0};
    // 100 x 100 box 20 px in from the panel's upper-right corner.
    GameObject* box = MakeRect("Box", panel, {-20, -20}, {100, 100}, {1, 1}, {1, 1});
    // Stretched inside the box with a 10 px margin.
    GameObject* inner = world.ActiveScene().CreateGameObject("Inner", &box->transform());
    auto* in = inner->AddComponent<RectTransform>();
    in->anchorMin = {0, 0};
    in->anchorMax = {1, 1};
    in->sizeDelta = {-20, -20};

    ExpectRect(p->GetScreenRect(), 0, 0, 640, 720);
    ExpectRect(box->GetComponent<RectTransform>()->GetScreenRect(), 520, 20, 100, 100);
    ExpectRect(in->GetScreenRect(), 530, 30, 80, 80);

    // Scaling the panel about its centre (320, 360) carries its children along.
    panel->transform().SetLocalScale({.5f, .5f, 1});
    ExpectRect(box->GetComponent<RectTransform>()->GetScreenRect(), 420, 190, 50, 50);
    ExpectRect(in->GetScreenRect(), 425, 195, 40, 40);
}

TEST_F(RectTransformTest, ObjectWithoutRectTransformStretchesOverItsParent) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* holder = world.ActiveScene().CreateGameObject("Holder", &canvas->transform());
    GameObject* box = MakeRect("Box", holder, {0, 0}, {100, 100}, {1, 0}, {1, 0});
    ExpectRect(box->GetComponent<RectTransform>()->GetScreenRect(), 1180, 620, 100, 100);
}

TEST_F(RectTransformTest, RotationTurnsCounterClockwiseAboutThePivotAndHitsFollowIt) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* bar = MakeRect("Bar", canvas, {0, 0}, {200, 40}, {.5f, .5f}, {.5f, .5f});
    bar->transform().SetLocalEulerAngles({0, 0, 90});
    auto* rt = bar->GetComponent<RectTransform>();

    ExpectRect(rt->GetScreenRect(), 620, 260, 40, 200);
    // Turned counter-clockwise, the rect's right end points up the screen.
    auto corners = rt->GetScreenCorners();
    EXPECT_NEAR(corners[2].x, 620, 1e-3f);  // upper-right corner
    EXPECT_NEAR(corners[2].y, 260, 1e-3f);
    EXPECT_TRUE(rt->Contains({640, 280}));
    EXPECT_FALSE(rt->Contains({700, 360}));  // inside the unturned bar, outside the turned one

    Vector2 local;
    ASSERT_TRUE(rt->ScreenToLocalPoint({640, 300}, local));
    EXPECT_NEAR(local.x, 60, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
}

TEST_F(RectTransformTest, ZeroScaleContainsNothing) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* box = MakeRect("Box", canvas, {0, 0}, {100, 100}, {.5f, .5f}, {.5f, .5f});
    box->transform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(box->GetComponent<RectTransform>()->Contains({640, 360}));
}

TEST_F(RectTransformTest, SizeAndEdgeHelpersKeepTheirPromises) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* g = world.ActiveScene().CreateGameObject("Bar", &canvas->transform());
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = {0, .5f};
    rt->anchorMax = {1, .5f};
    rt->sizeDelta = {0, 40};

    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 1000);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, -280);
    EXPECT_FLOAT_EQ(rt->rect().width, 1000);

    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 50);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 20, 100);
    ExpectRect(rt->GetScreenRect(), 1160, 10, 100, 50);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 0, 30);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 60);
    ExpectRect(rt->GetScreenRect(), 5, 690, 60, 30);

    // Moving the edges keeps the opposite edges in place.
    rt->SetOffsetMin(rt->offsetMin() + Vector2(-5, 0));
    ExpectRect(rt->GetScreenRect(), 0, 690, 65, 30);
    rt->SetOffsetMax(rt->offsetMax() + Vector2(0, 10));
    ExpectRect(rt->GetScreenRect(), 0, 680, 65, 40);
}

struct ScalerCase {
    const char* name;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    float matchWidthOrHeight;
    Vector2 screen;
    float expected;
    friend void PrintTo(const ScalerCase& c, std::ostream* os) { *os << c.name; }
};

class ScalerFactor : public uitest::UiScene, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerFactor, MatchesTheReferenceResolution) {
    const ScalerCase& c = GetParam();
    Canvas::SetScreenSize(c.screen);
    GameObject* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = c.mode;
    scaler->scaleFactor = 2;
    scaler->referenceResolution = {1920, 1080};
    scaler->screenMatchMode = c.match;
    scaler->matchWidthOrHeight = c.matchWidthOrHeight;
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor(), c.expected, 1e-4f);

    // A 100-unit square in the lower-left corner measures 100 x factor pixels on screen.
    GameObject* box = MakeRect("Box", canvas, {0, 0}, {100, 100});
    float side = 100 * c.expected;
    ExpectRect(box->GetComponent<RectTransform>()->GetScreenRect(), 0, c.screen.y - side, side, side, 1e-2f);
}

using SM = CanvasScaler::ScaleMode;
using MM = CanvasScaler::ScreenMatchMode;

INSTANTIATE_TEST_SUITE_P(
    Cases, ScalerFactor,
    ::testing::Values(
        ScalerCase{"ConstantPixelSize", SM::ConstantPixelSize, MM::MatchWidthOrHeight, 0, {1280, 720}, 2},
        ScalerCase{"SameAspectAnyMatch",
                   SM::ScaleWithScreenSize,
                   MM::MatchWidthOrHeight,
                   .3f,
                   {1280, 720},
                   2.f / 3.f},
        ScalerCase{"WideMatchWidth", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 0, {2400, 1080}, 1.25f},
        ScalerCase{"WideMatchHeight", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, 1, {2400, 1080}, 1},
        // Halfway in log space is the geometric mean, not the arithmetic one.
        ScalerCase{
            "WideHalfway", SM::ScaleWithScreenSize, MM::MatchWidthOrHeight, .5f, {2400, 1080}, 1.118034f},
        ScalerCase{"PortraitHalfwayCancelsOut",
                   SM::ScaleWithScreenSize,
                   MM::MatchWidthOrHeight,
                   .5f,
                   {1080, 1920},
                   1},
        ScalerCase{"ExpandFitsTheReference", SM::ScaleWithScreenSize, MM::Expand, 0, {2400, 1080}, 1},
        ScalerCase{"ShrinkFillsTheScreen", SM::ScaleWithScreenSize, MM::Shrink, 0, {2400, 1080}, 1.25f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, ScaledCanvasLaysOutInReferenceUnits) {
    GameObject* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920, 1080};
    // 1920 x 1080 units on a 1280 x 720 screen: a centred 192 x 108 box covers a tenth each way.
    GameObject* box = MakeRect("Box", canvas, {0, 0}, {192, 108}, {.5f, .5f}, {.5f, .5f});
    ExpectRect(canvas->GetComponent<RectTransform>()->GetScreenRect(), 0, 0, 1280, 720);
    ExpectRect(canvas->GetComponent<RectTransform>()->rect(), 0, 0, 1920, 1080);
    ExpectRect(box->GetComponent<RectTransform>()->GetScreenRect(), 576, 324, 128, 72);
}

}  // namespace
