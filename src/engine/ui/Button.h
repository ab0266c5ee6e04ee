#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Calls its click listeners when clicked (pressed and released over it without dragging) while
// interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    // Fields: those of Selectable.
    void Configure(ConfigReader& r) override { Selectable::Configure(r); }
    void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
