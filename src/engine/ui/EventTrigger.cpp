/*
 * Keeps a separate listener list per pointer event type, created on the first AddListener, which
 * Fire looks up and invokes.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

REGISTER_COMPONENT(EventTrigger);

int EventTrigger::AddListener(EventTriggerType type, UiEvent<PointerEventData&>::Listener listener) {
    return entries_[type].AddListener(std::move(listener));
}

void EventTrigger::RemoveListener(EventTriggerType type, int id) {
    // The id is looked up only in this type's list, so pass the type it was added under.
    if (auto it = entries_.find(type); it != entries_.end()) it->second.RemoveListener(id);
}

size_t EventTrigger::ListenerCount(EventTriggerType type) const {
    auto it = entries_.find(type);
    return it == entries_.end() ? 0 : it->second.ListenerCount();
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& data) {
    // Also covers direct OnPointer calls, which bypass the enabled check in ExecuteEvents.
    if (!isActiveAndEnabled()) return;
    auto it = entries_.find(type);
    if (it == entries_.end()) return;
    // Invoke runs over a snapshot, so listeners may add or remove entries meanwhile.
    it->second.Invoke(data);
}

}  // namespace engine
