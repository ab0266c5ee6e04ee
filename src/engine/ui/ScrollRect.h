#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {

class RectTransform;

// A list that scrolls its `content` inside its `viewport` (its own rect when unset) by dragging
// or by the mouse wheel. Clamped movement keeps the content covering the viewport: it cannot be
// pulled past its ends, and content shorter than the viewport stays at the side of its pivot
// (top for a top pivot). Motion stops when the finger lifts (no inertia). Pair it with a mask on
// the viewport so rows outside it are neither drawn nor touched. Normalized positions run from
// 0 (bottom / left end shown) to 1 (top / right end shown).
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Clamped };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    // Canvas units moved per wheel step.
    float scrollSensitivity = 20;
    UiEvent<Vector2> onValueChanged;

    // Fields: content, viewport (object paths), horizontal, vertical, movementType,
    // scrollSensitivity.
    void Configure(ConfigReader& r) override;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(const Vector2& p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v);
    bool dragging() const { return dragPointer_ != kNoPointer; }

    // Pulls the content back inside the bounds (the layout pass calls it).
    void ClampContent();

    void OnDisable() override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

private:
    static constexpr int kNoPointer = -1000000;
    RectTransform* View() const;
    bool Bounds(UiRect& view, UiRect& contentBounds) const;
    // Moves the content by `delta` in the viewport's local units.
    void MoveContent(const Vector2& viewDelta);
    Vector2 ViewDeltaToContentParent(const Vector2& viewDelta) const;
    void SetContentPosition(Vector2 anchored);

    int dragPointer_ = kNoPointer;
    Vector2 dragStartCursor_{0, 0};
    Vector2 dragStartContent_{0, 0};
};

}  // namespace engine
