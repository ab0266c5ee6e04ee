#pragma once

#include <string>

#include "engine/core/Component.h"

// The game's analytics events. The component, created once at start-up, checks the analytics
// service when it is created and writes a failed check to the error log; the events themselves
// are static calls that work whether or not the component exists.
class AnalyticsLogger : public engine::Component {
public:
    void Awake() override;

    // One event with that name and no parameters.
    static void LogEvent(const std::string& levelName);
    // The standard level-up event: character parameter = `map`, level parameter = `level`.
    static void LogLevelRecorded(const std::string& map, int level);
};
