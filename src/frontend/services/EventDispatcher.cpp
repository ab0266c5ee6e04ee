/*
 * Builds the run-wide dispatcher on first use and, inside it, the event bus on first request;
 * later calls return the same bus.
 */
#include "frontend/services/EventDispatcher.h"

engine::LazyInstance<EventDispatcher> EventDispatcher::instacne{
    [] { return std::make_unique<EventDispatcher>(CreationKey{}); }};

EventDispatcher& EventDispatcher::GetInstance() {
    return instacne.Get();
}

EventManager& EventDispatcher::GetEventManagerInstance() {
    if (!isInitEventManager) {
        eventManagerInstance = std::make_unique<EventManager>();
        isInitEventManager = true;
    }
    return *eventManagerInstance;
}
