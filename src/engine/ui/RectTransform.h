#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas;

// The layout of a UI object inside its parent's rect (conventions in UiFrame.h).
//
// Anchors are fractions of the parent's rect (0,0 lower-left .. 1,1 upper-right); the pivot is a
// fraction of this rect. With both anchors at one point, `anchoredPosition` is the pivot's offset
// from that point and `sizeDelta` the size; with stretched anchors `sizeDelta` is added to the
// anchors' span. Scale and rotation come from the object's Transform (local scale x/y, rotation
// about z, both about the pivot); the Transform's local position is not used by the UI.
//
// Rects are not cached: every query reads the current values of the chain up to the canvas, so
// a change shows at once. Layout groups drive their children's values during the layout pass
// (Canvas::ForceUpdateCanvases), which the draw list and the pointer routing run first.
// A UI object without a RectTransform lays out as if stretched over its parent.
class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Fields: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta ([x, y] each).
    void Configure(ConfigReader& r) override;

    // Own rect in local space: origin at the pivot, y up, canvas units (before own scale).
    UiRect rect() const;
    // Own rect and the map to screen pixels.
    UiFrame GetFrame() const;
    // Own rect placed in the parent's local space (y up), with own scale, ignoring rotation.
    UiRect GetRectInParentSpace() const;
    // Axis-aligned bounds in screen pixels (origin top-left, y down).
    UiRect GetScreenRect() const;
    // Screen corners: lower-left, upper-left, upper-right, lower-right of the rect.
    std::array<Vector2, 4> GetScreenCorners() const;
    // Whether a screen point lies inside the (possibly rotated) rect.
    bool Contains(const Vector2& screenPoint) const;
    // Screen point to this rect's local space; false when the rect has zero scale.
    bool ScreenToLocalPoint(const Vector2& screenPoint, Vector2& local) const;

    // Edges relative to the anchors: lower-left and upper-right corner offsets.
    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1) - pivot); }
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Makes the rect `size` long along `axis` keeping anchors and pivot.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the rect to one parent edge, `inset` from it, `size` long along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // The canvas at the root of this object's tree; null outside any canvas.
    Canvas* GetCanvas() const;

    // Layout of `child` inside its parent's frame.
    static UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);
    // Frame of any object (a root canvas's frame is the whole screen; an object under no canvas
    // lays out against the screen at scale 1).
    static UiFrame FrameOf(const GameObject& obj);
    // Rotation about z of a Transform rotation, in degrees (counter-clockwise on screen).
    static float ZRotation(const Quaternion& q);
};

}  // namespace engine
