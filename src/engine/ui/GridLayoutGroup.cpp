/*
 * Arranges child rects in a grid of equal cells and reports the size that grid needs.
 * LayoutChildren picks the children that take part, and the width and height methods turn column
 * and row counts into sizes. ApplyLayout takes its counts from the constraint or the current rect,
 * then overwrites each child's anchors, size and position. In `padding`, x, y, z and w are left,
 * right, top and bottom.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiConfig.h"

namespace engine {

REGISTER_COMPONENT(GridLayoutGroup);

namespace {
// Division rounded up: 7 cells at 3 per row give (7 + 3 - 1) / 3 = 3 rows.
int CeilDiv(int a, int b) {
    return b <= 0 ? 0 : (a + b - 1) / b;
}
}  // namespace

void GridLayoutGroup::Configure(ConfigReader& r) {
    r.Field("padding", padding);
    r.Field("cellSize", cellSize);
    if (cellSize.x < 0 || cellSize.y < 0) r.Fail("cellSize", "must not be negative");
    r.Field("spacing", spacing);
    uiconfig::Enum(r, "startCorner", startCorner, {"UpperLeft", "UpperRight", "LowerLeft", "LowerRight"});
    uiconfig::Enum(r, "startAxis", startAxis, {"Horizontal", "Vertical"});
    uiconfig::Enum(r, "childAlignment", childAlignment, uiconfig::kAlignNames);
    uiconfig::Enum(r, "constraint", constraint, {"Flexible", "FixedColumnCount", "FixedRowCount"});
    uiconfig::Ranged(r, "constraintCount", constraintCount, 1, 10000);
}

// The order of the children decides their cells. Inactive children and those without a
// RectTransform take no cell, so later ones close the gap.
std::vector<RectTransform*> GridLayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().Children()) {
        GameObject& g = t->gameObject();
        if (g.IsDestroyed() || !g.activeSelf()) continue;
        if (RectTransform* rt = g.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

int GridLayoutGroup::FlexibleColumns(float width) const {
    float step = cellSize.x + spacing.x;
    if (step <= 0) return INT_MAX;
    // One spacing is added because n columns have only n - 1 gaps, and 0.001 keeps rounding from
    // losing a column that fits exactly. Without padding, width 320 with cells of 100 and spacing
    // 10 gives 330.001 / 110, so 3 columns. A rect too narrow for one cell still gets one column.
    return std::max(
        1, static_cast<int>(std::floor((width - padding.x - padding.y + spacing.x + 0.001f) / step)));
}

// The reverse of FlexibleColumns: 3 columns of 100 with spacing 10 take 330 - 10 = 320, plus
// padding.
float GridLayoutGroup::Width(int columns) const {
    return padding.x + padding.y + (cellSize.x + spacing.x) * static_cast<float>(columns) - spacing.x;
}

float GridLayoutGroup::MinWidth() const {
    int n = static_cast<int>(LayoutChildren().size());
    if (constraint == Constraint::FixedColumnCount) return Width(constraintCount);
    if (constraint == Constraint::FixedRowCount) return Width(CeilDiv(n, constraintCount));
    // A Flexible grid can wrap down to a single column.
    return Width(1);
}

float GridLayoutGroup::PreferredWidth() const {
    int n = static_cast<int>(LayoutChildren().size());
    // Aims for a roughly square grid: 10 children give ceil(3.16) = 4 columns. With a fixed count
    // there is no choice, so the minimum is also the preferred width.
    if (constraint == Constraint::Flexible)
        return Width(static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    return MinWidth();
}

// In Flexible mode this depends on the rect's current width, so a new width must be applied before
// asking.
float GridLayoutGroup::MinHeight() const {
    int n = static_cast<int>(LayoutChildren().size());
    int rows = 0;
    if (constraint == Constraint::FixedColumnCount)
        rows = CeilDiv(n, constraintCount);
    else if (constraint == Constraint::FixedRowCount)
        rows = constraintCount;
    else
        rows = CeilDiv(n, FlexibleColumns(RectTransform::FrameOf(gameObject()).rect.width));
    return padding.z + padding.w + (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
}

float GridLayoutGroup::PreferredHeight() const {
    return MinHeight();
}

void GridLayoutGroup::ApplyLayout() {
    std::vector<RectTransform*> children = LayoutChildren();
    int n = static_cast<int>(children.size());
    // The clamps below need an upper bound of at least 1, which an empty grid would not give.
    if (n == 0) return;
    UiRect rect = RectTransform::FrameOf(gameObject()).rect;

    int cellsX = 1, cellsY = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cellsX = constraintCount;
        if (n > cellsX) cellsY = CeilDiv(n, cellsX);
    } else if (constraint == Constraint::FixedRowCount) {
        cellsY = constraintCount;
        if (n > cellsY) cellsX = CeilDiv(n, cellsY);
    } else {
        cellsX = FlexibleColumns(rect.width);
        float stepY = cellSize.y + spacing.y;
        cellsY = stepY <= 0
                     ? INT_MAX
                     : std::max(1, static_cast<int>(std::floor(
                                       (rect.height - padding.z - padding.w + spacing.y + 0.001f) / stepY)));
    }

    // Relies on the corners being numbered along the top and then the bottom, left before right: 2
    // is LowerLeft and gives cornerX 0, cornerY 1.
    int cornerX = static_cast<int>(startCorner) % 2, cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis = 0, actualX = 0, actualY = 0;
    if (startAxis == StartAxis::Horizontal) {
        // perMainAxis is the number of cells before wrapping and stays untrimmed. actualX and
        // actualY are cut to what the children can occupy, so that alignment moves only the used
        // block: 3 children in 5 columns make it 3 wide.
        perMainAxis = cellsX;
        actualX = std::clamp(cellsX, 1, n);
        actualY = std::clamp(cellsY, 1, CeilDiv(n, perMainAxis));
    } else {
        perMainAxis = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, CeilDiv(n, perMainAxis));
    }

    Vector2 required(static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                     static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y);
    int align = static_cast<int>(childAlignment);
    // Alignments are numbered three to a row, so 5 gives alignX 1 and alignY 0.5: right, middle.
    // The factor is the share of the free space put before the block; 500 wide with 320 required
    // and alignX 0.5 starts at 90. If the block is larger than the rect, the free space is
    // negative and the block sticks out.
    float alignX = static_cast<float>(align % 3) * 0.5f, alignY = static_cast<float>(align / 3) * 0.5f;
    // Offsets from the rect's left and top edges.
    float startX = padding.x + (rect.width - (required.x + padding.x + padding.y)) * alignX;
    float startY = padding.z + (rect.height - (required.y + padding.z + padding.w)) * alignY;

    for (int i = 0; i < n; ++i) {
        // With 3 per row, child 3 gets px 0, py 1. A right-hand start corner then mirrors px to 2
        // when actualX is 3.
        int px = startAxis == StartAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int py = startAxis == StartAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        RectTransform& c = *children[static_cast<size_t>(i)];
        float x = startX + (cellSize.x + spacing.x) * static_cast<float>(px);
        float y = startY + (cellSize.y + spacing.y) * static_cast<float>(py);
        // Both anchors sit at the parent's top-left corner, so sizeDelta is the full cell size and
        // positions are measured from that corner.
        c.anchorMin = c.anchorMax = Vector2(0, 1);
        c.sizeDelta = cellSize;
        // Moves from the cell's top-left corner to the child's pivot, with y negated because it
        // points up. A 100 x 100 cell at x 110, y 0 with a centred pivot gets (160, -50).
        c.anchoredPosition = {x + cellSize.x * c.pivot.x, -y - cellSize.y * (1 - c.pivot.y)};
    }
}

}  // namespace engine
