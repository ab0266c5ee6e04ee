#pragma once

#include <array>

#include <glm/mat3x3.hpp>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// Coordinate conventions of the UI tree:
// - Layout values (anchors, pivot, anchored position, size) follow the usual UI-editor
//   convention: (0, 0) is the lower-left corner of the parent's rect, y grows upwards, lengths
//   are canvas units (screen pixels divided by the canvas scale factor).
// - A rect's local space has its origin at the rect's pivot, y up.
// - Screen space is pixels with the origin at the top-left corner of the window, y down; every
//   screen rect, pointer position and draw command uses it. The flip happens once, at the canvas.

// Rect that `contains` both: x, y is the lower-left corner in local space (y up) or the top-left
// corner in screen space (y down), per the function documenting it.
bool RectContains(const UiRect& r, const Vector2& p);
UiRect RectIntersection(const UiRect& a, const UiRect& b);
bool RectEmpty(const UiRect& r);

// Where a rect lies: its rect in its own local space and the affine map from that space to
// screen pixels (translation, rotation and scale of every ancestor, and the canvas flip).
struct UiFrame {
    UiRect rect;
    glm::mat3 toScreen{1.f};

    Vector2 LocalToScreen(const Vector2& local) const;
    // False when the map is degenerate (a zero scale), so nothing can be inside.
    bool ScreenToLocal(const Vector2& screen, Vector2& local) const;
    Vector2 LocalVectorToScreen(const Vector2& v) const;
    Vector2 ScreenVectorToLocal(const Vector2& v) const;
    // Screen corners in the order lower-left, upper-left, upper-right, lower-right of the rect.
    std::array<Vector2, 4> ScreenCorners() const;
    // Axis-aligned screen bounds of the corners.
    UiRect ScreenBounds() const;
    bool Contains(const Vector2& screen) const;
    // The rect as the renderer draws it: an unrotated screen rect around the rect's centre with
    // the scaled size, turned by `rotation` degrees (positive counter-clockwise on screen).
    void DrawRect(UiRect& out, float& rotation) const;
    // Screen pixels per local unit along the rect's vertical axis (for text size).
    float VerticalScale() const;
};

}  // namespace engine
