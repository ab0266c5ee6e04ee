/*
 * Scrolls by changing the content's anchoredPosition and, when clamped, pulling it back over the
 * viewport. Bounds measures the content in the viewport's local space by way of screen points, so
 * the two need not share a parent or a scale. Distances found in that space pass through
 * ViewDeltaToContentParent before they are added to anchoredPosition. Dragging, the wheel and the
 * normalized setters end in SetContentPosition, which applies the axis switches, clamps and
 * notifies; ClampContent called on its own moves the content without notifying.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiConfig.h"

namespace engine {

REGISTER_COMPONENT(ScrollRect);

void ScrollRect::Configure(ConfigReader& r) {
    r.Reference("content", content);
    r.Reference("viewport", viewport);
    r.Field("horizontal", horizontal);
    r.Field("vertical", vertical);
    uiconfig::Enum(r, "movementType", movementType, {"Unrestricted", "Clamped"});
    r.Field("scrollSensitivity", scrollSensitivity);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject().GetComponent<RectTransform>();
}

bool ScrollRect::Bounds(UiRect& view, UiRect& contentBounds) const {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!v || !c) return false;
    UiFrame vf = v->GetFrame();
    view = vf.rect;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool first = true;
    // Encloses the four corners in an axis-aligned box, so rotated content is measured by its full
    // extent in the view.
    for (const Vector2& corner : c->GetScreenCorners()) {
        Vector2 p;
        if (!vf.ScreenToLocal(corner, p)) return false;
        if (first) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
            first = false;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    contentBounds = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

Vector2 ScrollRect::ViewDeltaToContentParent(const Vector2& viewDelta) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (!c || !v) return {0, 0};
    Vector2 screen = v->GetFrame().LocalVectorToScreen(viewDelta);
    Transform* p = c->transform().GetParent();
    if (!p) return screen;
    return RectTransform::FrameOf(p->gameObject()).ScreenVectorToLocal(screen);
}

void ScrollRect::SetContentPosition(Vector2 anchored) {
    RectTransform* c = content.Get();
    if (!c) return;
    // A switched-off axis keeps its current value, whatever the drag or setter asked for.
    if (!horizontal) anchored.x = c->anchoredPosition.x;
    if (!vertical) anchored.y = c->anchoredPosition.y;
    if (anchored == c->anchoredPosition) return;
    c->anchoredPosition = anchored;
    // Clamped before notifying, so listeners get the position after any pull-back.
    ClampContent();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::MoveContent(const Vector2& viewDelta) {
    RectTransform* c = content.Get();
    if (!c) return;
    SetContentPosition(c->anchoredPosition + ViewDeltaToContentParent(viewDelta));
}

void ScrollRect::ClampContent() {
    if (movementType != MovementType::Clamped) return;
    RectTransform* c = content.Get();
    UiRect view, bounds;
    if (!c || !Bounds(view, bounds)) return;
    Vector2 offset(0, 0);
    auto axisOffset = [](float vMin, float vSize, float cMin, float cSize, float pivot) {
        if (cSize < vSize) {
            // Too short to scroll: rest against the side the content grows from.
            float wantMin = vMin + (vSize - cSize) * pivot;
            return wantMin - cMin;
        }
        // Content at least as long as the view can leave a gap at one end only. A content start of
        // 10 against a view start of 0 gives -10; the next line closes a gap at the far end.
        if (cMin > vMin) return vMin - cMin;
        if (cMin + cSize < vMin + vSize) return vMin + vSize - (cMin + cSize);
        return 0.f;
    };
    if (horizontal) offset.x = axisOffset(view.x, view.width, bounds.x, bounds.width, c->pivot.x);
    if (vertical) offset.y = axisOffset(view.y, view.height, bounds.y, bounds.height, c->pivot.y);
    // Skips tiny shifts, so rounding in the conversions does not nudge the content on every layout
    // pass.
    if (std::abs(offset.x) < 1e-4f && std::abs(offset.y) < 1e-4f) return;
    c->anchoredPosition += ViewDeltaToContentParent(offset);
}

Vector2 ScrollRect::normalizedPosition() const {
    UiRect view, bounds;
    if (!Bounds(view, bounds)) return {0, 0};
    auto axis = [](float vMin, float vSize, float cMin, float cSize) {
        // Content that fits has no scroll range to divide by, so the result is 1 if it starts
        // below the view's start, else 0.
        if (cSize <= vSize) return vMin > cMin ? 1.f : 0.f;
        // A view from 0 to 100 over content 300 long starting at -50 gives 50 / 200 = 0.25.
        return (vMin - cMin) / (cSize - vSize);
    };
    return {axis(view.x, view.width, bounds.x, bounds.width),
            axis(view.y, view.height, bounds.y, bounds.height)};
}

void ScrollRect::SetNormalizedPosition(const Vector2& p) {
    UiRect view, bounds;
    RectTransform* c = content.Get();
    if (!c || !Bounds(view, bounds)) return;
    Vector2 delta(0, 0);
    // The inverse of normalizedPosition: with that view and content, 0.25 puts the content's start
    // at 0 - 0.25 * 200 = -50. An axis on which the content fits gets no shift.
    if (bounds.width > view.width) delta.x = (view.x - p.x * (bounds.width - view.width)) - bounds.x;
    if (bounds.height > view.height) delta.y = (view.y - p.y * (bounds.height - view.height)) - bounds.y;
    SetContentPosition(c->anchoredPosition + ViewDeltaToContentParent(delta));
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
    // Passes the other axis's current value back in, so that it stays where it is.
    SetNormalizedPosition({normalizedPosition().x, std::clamp(v, 0.f, 1.f)});
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
    SetNormalizedPosition({std::clamp(v, 0.f, 1.f), normalizedPosition().y});
}

void ScrollRect::OnDisable() {
    // Without this, a drag cut short by disabling would keep dragging() true and OnBeginDrag would
    // turn later drags away.
    dragPointer_ = kNoPointer;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    // One pointer drags at a time; a second is ignored here, and its moves then fail the id check
    // in OnDrag.
    if (!v || !c || dragging()) return;
    // From the touch-down point, so the content stays under the finger once the drag threshold is passed.
    if (!v->ScreenToLocalPoint(data.pressPosition, dragStartCursor_)) return;
    dragPointer_ = data.pointerId;
    dragStartContent_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (data.pointerId != dragPointer_) return;
    RectTransform* v = View();
    Vector2 cursor;
    if (!v || !v->ScreenToLocalPoint(data.position, cursor)) return;
    // From the drag's start, so rounding never accumulates and clamped overshoot is not kept.
    SetContentPosition(dragStartContent_ + ViewDeltaToContentParent(cursor - dragStartCursor_));
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    // Another pointer ending its drag leaves the current one running.
    if (data.pointerId == dragPointer_) dragPointer_ = kNoPointer;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    // Turning the wheel away from the user shows what is above, so the content moves down.
    MoveContent({-data.scrollDelta.x * scrollSensitivity, -data.scrollDelta.y * scrollSensitivity});
}

}  // namespace engine
