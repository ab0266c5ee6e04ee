#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"

using namespace engine;

namespace {

using G = GridLayoutGroup;

struct GridCase {
    const char* name;
    G::Constraint constraint;
    int constraintCount;
    G::Corner corner;
    G::StartAxis axis;
    UiTextAlign alignment;
    Vector4 padding;  // left, right, top, bottom
    Vector2 spacing;
    int children;
    std::vector<Vector2> expected;  // top-left screen corner of each child
    friend void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }
};

class GridPlacement : public uitest::UiScene, public ::testing::WithParamInterface<GridCase> {};

// A 400 x 300 panel at (100, 100) with 100 x 50 cells.
TEST_P(GridPlacement, PlacesChildrenInCells) {
    const GridCase& c = GetParam();
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeScreenRect("GridLayOutGroup", canvas, 100, 100, 400, 300);
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = c.spacing;
    grid->padding = c.padding;
    grid->constraint = c.constraint;
    grid->constraintCount = c.constraintCount;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->childAlignment = c.alignment;
    std::vector<RectTransform*> items;
    for (int i = 0; i < c.children; ++i) {
        GameObject* item =
            MakeRect("Item" + std::to_string(i), panel, {7, 7}, {1, 1}, {.5f, .5f}, {.5f, .5f});
        items.push_back(item->GetComponent<RectTransform>());
    }
    Canvas::ForceUpdateCanvases();
    ASSERT_EQ(items.size(), c.expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE("child " + std::to_string(i));
        uitest::ExpectRect(items[i]->GetScreenRect(), c.expected[i].x, c.expected[i].y, 100, 50);
    }
}

const Vector4 kNoPadding{0, 0, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Cases, GridPlacement,
    ::testing::Values(GridCase{"FlexibleFitsThreeColumns",
                               G::Constraint::Flexible,
                               1,
                               G::Corner::UpperLeft,
                               G::StartAxis::Horizontal,
                               UiTextAlign::UpperLeft,
                               kNoPadding,
                               {10, 10},
                               5,
                               {{100, 100}, {210, 100}, {320, 100}, {100, 160}, {210, 160}}},
                      GridCase{"FixedColumnsWithPadding",
                               G::Constraint::FixedColumnCount,
                               2,
                               G::Corner::UpperLeft,
                               G::StartAxis::Horizontal,
                               UiTextAlign::UpperLeft,
                               {10, 0, 20, 0},
                               {0, 0},
                               3,
                               {{110, 120}, {210, 120}, {110, 170}}},
                      GridCase{"StartUpperRight",
                               G::Constraint::Flexible,
                               1,
                               G::Corner::UpperRight,
                               G::StartAxis::Horizontal,
                               UiTextAlign::UpperLeft,
                               kNoPadding,
                               {0, 0},
                               3,
                               {{300, 100}, {200, 100}, {100, 100}}},
                      GridCase{"CentredBlock",
                               G::Constraint::FixedColumnCount,
                               2,
                               G::Corner::UpperLeft,
                               G::StartAxis::Horizontal,
                               UiTextAlign::MiddleCenter,
                               kNoPadding,
                               {0, 0},
                               2,
                               {{200, 225}, {300, 225}}},
                      GridCase{"ColumnsFirst",
                               G::Constraint::FixedRowCount,
                               2,
                               G::Corner::UpperLeft,
                               G::StartAxis::Vertical,
                               UiTextAlign::UpperLeft,
                               kNoPadding,
                               {0, 0},
                               3,
                               {{100, 100}, {100, 150}, {200, 100}}},
                      GridCase{"StartLowerLeft",
                               G::Constraint::FixedColumnCount,
                               2,
                               G::Corner::LowerLeft,
                               G::StartAxis::Horizontal,
                               UiTextAlign::UpperLeft,
                               kNoPadding,
                               {0, 0},
                               3,
                               {{100, 150}, {200, 150}, {100, 100}}}),
    [](const auto& info) { return std::string(info.param.name); });

using GridLayout = uitest::UiScene;

TEST_F(GridLayout, InactiveChildrenLeaveNoGap) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* panel = MakeScreenRect("Grid", canvas, 0, 0, 300, 300);
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    std::vector<GameObject*> items;
    for (int i = 0; i < 3; ++i) items.push_back(MakeRect("Item" + std::to_string(i), panel, {0, 0}, {1, 1}));
    items[0]->SetActive(false);
    Canvas::ForceUpdateCanvases();
    uitest::ExpectRect(items[1]->GetComponent<RectTransform>()->GetScreenRect(), 0, 0, 100, 100);
    uitest::ExpectRect(items[2]->GetComponent<RectTransform>()->GetScreenRect(), 100, 0, 100, 100);
    items[0]->SetActive(true);
    Canvas::ForceUpdateCanvases();
    uitest::ExpectRect(items[2]->GetComponent<RectTransform>()->GetScreenRect(), 200, 0, 100, 100);
}

TEST_F(GridLayout, ContentSizeFitterGrowsTheContentWithItsRows) {
    GameObject* canvas = MakeCanvas("Canvas");
    GameObject* content = MakeScreenRect("Content", canvas, 0, 0, 300, 10);
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 40};
    grid->spacing = {10, 5};
    grid->padding = {5, 5, 8, 2};
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 7; ++i) MakeRect("Item" + std::to_string(i), content, {0, 0}, {1, 1});
    Canvas::ForceUpdateCanvases();
    // 300 - 10 padding fits 2 cells with their spacing: 4 rows.
    UiRect r = content->GetComponent<RectTransform>()->GetScreenRect();
    uitest::ExpectRect(r, 0, 0, 300, 10 + 4 * 45 - 5);

    // Fitting the width too makes a square-ish block: ceil(sqrt(7)) = 3 columns, so 3 rows.
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    r = content->GetComponent<RectTransform>()->GetScreenRect();
    uitest::ExpectRect(r, 0, 0, 10 + 3 * 110 - 10, 10 + 3 * 45 - 5);
    // Running the pass again changes nothing.
    Canvas::ForceUpdateCanvases();
    uitest::ExpectRect(content->GetComponent<RectTransform>()->GetScreenRect(), r.x, r.y, r.width, r.height);
}

}  // namespace
