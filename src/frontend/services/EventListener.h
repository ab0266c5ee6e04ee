#pragma once

// A component that listens on the event bus: RegisterEvent adds its handlers (called when it is
// enabled or created), UnRegisterEvent removes the same handlers (called when it is disabled or
// destroyed). A handler left registered after its owner is gone would be called on a dead object.
class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void RegisterEvent() = 0;
    virtual void UnRegisterEvent() = 0;
};
