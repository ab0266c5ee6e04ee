/*
 * Sends plain named events and level-up events to the engine's analytics, and checks its
 * dependencies on waking. The event methods are static and do not consult that check, so a failed
 * one is logged but holds back no event here.
 */
#include "frontend/services/AnalyticsLogger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/sdk/Analytics.h"

REGISTER_COMPONENT(AnalyticsLogger);

void AnalyticsLogger::Awake() {
    const engine::Analytics::DependencyStatus status = engine::Analytics::CheckDependencies();
    if (status != engine::Analytics::DependencyStatus::Available)
        engine::Log::Error("Could not resolve all analytics dependencies: {}",
                           engine::Analytics::StatusText(status));
}

void AnalyticsLogger::LogEvent(const std::string& levelName) {
    engine::Analytics::LogEvent(levelName);
}

void AnalyticsLogger::LogLevelRecorded(const std::string& map, int level) {
    // The level is widened to a 64-bit integer for the parameter list.
    engine::Analytics::LogEvent(engine::Analytics::kEventLevelUp,
                                {{engine::Analytics::kParameterCharacter, map},
                                 {engine::Analytics::kParameterLevel, static_cast<std::int64_t>(level)}});
}
