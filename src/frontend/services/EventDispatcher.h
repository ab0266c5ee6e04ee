#pragma once

#include <memory>

#include "engine/core/LazyInstance.h"
#include "frontend/services/EventManager.h"

// The run-wide holder of the event bus, created on first GetInstance and alive until the program
// ends. Every component reaches the bus through
// EventDispatcher::GetInstance().GetEventManagerInstance().
class EventDispatcher {
    struct CreationKey {
        explicit CreationKey() = default;
    };

public:
    explicit EventDispatcher(CreationKey) {}
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    static EventDispatcher& GetInstance();
    // Created on first access.
    EventManager& GetEventManagerInstance();

private:
    static engine::LazyInstance<EventDispatcher> instacne;
    std::unique_ptr<EventManager> eventManagerInstance;
    bool isInitEventManager = false;
};
