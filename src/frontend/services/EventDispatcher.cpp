/*
 * Creates the dispatcher and its event manager lazily, each on first request; later calls return
 * references to the same two objects.
 */
#include "frontend/services/EventDispatcher.h"

std::unique_ptr<EventDispatcher> EventDispatcher::instacne;

EventDispatcher& EventDispatcher::GetInstance() {
    if (!instacne) instacne = std::make_unique<EventDispatcher>(CreationKey{});
    return *instacne;
}

EventManager& EventDispatcher::GetEventManagerInstance() {
    if (!isInitEventManager) {
        eventManagerInstance = std::make_unique<EventManager>();
        isInitEventManager = true;
    }
    return *eventManagerInstance;
}
