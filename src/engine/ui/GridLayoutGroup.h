#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class RectTransform;

// Places its active children in a grid of equal cells inside its rect (minus padding), in
// sibling order, filling rows first (or columns, with startAxis Vertical) from the start corner.
// The grid block as a whole is placed inside the rect by childAlignment. Each child gets anchors
// and size set to its cell; its pivot is kept. Column count: `constraintCount` with
// FixedColumnCount, derived from the row count with FixedRowCount, else as many cells as fit the
// width (at least one). Children without a RectTransform are skipped.
class GridLayoutGroup : public Component {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    // left, right, top, bottom in canvas units.
    Vector4 padding{0, 0, 0, 0};
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    StartAxis startAxis = StartAxis::Horizontal;
    UiTextAlign childAlignment = UiTextAlign::UpperLeft;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Fields: padding [left, right, top, bottom], cellSize, spacing, startCorner, startAxis,
    // childAlignment (UpperLeft .. LowerRight), constraint, constraintCount (>= 1).
    void Configure(ConfigReader& r) override;

    // Places the children now (the layout pass calls it every time the UI is drawn or hit).
    void ApplyLayout();
    // Sizes the grid asks for (padding included), for a ContentSizeFitter: flexible grids want
    // a square-ish block and, vertically, as many rows as the current width needs.
    float MinWidth() const;
    float PreferredWidth() const;
    float MinHeight() const;
    float PreferredHeight() const;

private:
    std::vector<RectTransform*> LayoutChildren() const;
    int FlexibleColumns(float width) const;
    float Width(int columns) const;
};

}  // namespace engine
