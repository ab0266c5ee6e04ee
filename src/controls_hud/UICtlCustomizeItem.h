#pragma once

#include "controls_hud/UICtlCustomizeItemBase.h"
#include "engine/ui/UiEventHandlers.h"

// An editor handle the player drags: each drag step moves it by the pointer's motion (in the
// units of the canvas it lies on). A tap or the start of a drag reports it (OnPointClicked, then
// OnBeginDragE); the end of the drag reports OnDropE.
class UICtlCustomizeItem : public UICtlCustomizeItemBase,
                           public engine::IDragHandler,
                           public engine::IDropHandler,
                           public engine::IBeginDragHandler,
                           public engine::IEndDragHandler,
                           public engine::IPointerClickHandler {
public:
    engine::UiEvent<UICtlCustomizeItem*> OnPointClicked;
    engine::UiEvent<UICtlCustomizeItem*> OnBeginDragE;
    engine::UiEvent<UICtlCustomizeItem*> OnDropE;

    void OnDrag(engine::PointerEventData& data) override;
    void OnDrop(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;

private:
    void Dropped();
    bool dragging_ = false;
};
