#pragma once

#include <map>

#include "engine/core/Component.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {

struct PointerEventData;

// The pointer events an EventTrigger can forward.
enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };

// Forwards the pointer events its object receives to listeners added per event type, so code can
// react to a press or a hover of any widget without a component of its own. Being a down, up and
// click handler, it takes those events the way any handler does: a press on its object (or on a
// child without a handler of its own) goes to it, not to a handler further up. Listeners run in
// the order they were added; one that throws is logged and the others still run.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler {
public:
    // Returns an id for RemoveListener.
    int AddListener(EventTriggerType type, UiEvent<PointerEventData&>::Listener listener);
    void RemoveListener(EventTriggerType type, int id);
    size_t ListenerCount(EventTriggerType type) const;

    void OnPointerEnter(PointerEventData& data) override { Fire(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(PointerEventData& data) override { Fire(EventTriggerType::PointerExit, data); }
    void OnPointerDown(PointerEventData& data) override { Fire(EventTriggerType::PointerDown, data); }
    void OnPointerUp(PointerEventData& data) override { Fire(EventTriggerType::PointerUp, data); }
    void OnPointerClick(PointerEventData& data) override { Fire(EventTriggerType::PointerClick, data); }

private:
    void Fire(EventTriggerType type, PointerEventData& data);
    std::map<EventTriggerType, UiEvent<PointerEventData&>> entries_;
};

}  // namespace engine
