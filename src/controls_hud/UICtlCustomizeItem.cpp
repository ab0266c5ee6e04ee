/*
 * Turns pointer events on a handle into movement and into events for the editor. A drag starts in
 * OnBeginDrag, moves the RectTransform in OnDrag and finishes in Dropped, with `dragging_` marking
 * the time between.
 */
#include "controls_hud/UICtlCustomizeItem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

REGISTER_COMPONENT(UICtlCustomizeItem);

void UICtlCustomizeItem::OnDrag(engine::PointerEventData& data) {
    if (!rectTransform) return;
    engine::Transform* parent = transform().GetParent();
    auto* area = parent ? parent->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    // Without a parent rect, or if a conversion fails, the raw pointer motion is added one to one,
    // with y negated because it runs opposite to anchoredPosition.
    engine::Vector2 before, now;
    // The motion in the parent's units, so the handle stays under the finger on any screen.
    if (area && area->ScreenToLocalPoint(data.position - data.delta, before) &&
        area->ScreenToLocalPoint(data.position, now))
        rectTransform->anchoredPosition += now - before;
    else
        rectTransform->anchoredPosition += engine::Vector2(data.delta.x, -data.delta.y);
    OnPosOrScaleUpdated.Invoke(this);
}

void UICtlCustomizeItem::OnDrop(engine::PointerEventData&) {
    Dropped();
}

void UICtlCustomizeItem::OnEndDrag(engine::PointerEventData&) {
    Dropped();
}

void UICtlCustomizeItem::Dropped() {
    // One drag can end with both OnDrop and OnEndDrag; the flag lets the first raise OnDropE and
    // ignores the second.
    if (!dragging_) return;
    dragging_ = false;
    OnDropE.Invoke(this);
}

void UICtlCustomizeItem::OnBeginDrag(engine::PointerEventData&) {
    dragging_ = true;
    // Selection comes first: the editor shows the slider on this event and hides it on the next,
    // so the reverse order would leave it visible during the drag.
    OnPointClicked.Invoke(this);
    OnBeginDragE.Invoke(this);
}

void UICtlCustomizeItem::OnPointerClick(engine::PointerEventData&) {
    OnPointClicked.Invoke(this);
}
