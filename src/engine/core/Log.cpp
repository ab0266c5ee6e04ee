/*
 * Folds two switches, enabled and verbose, into one spdlog level, reapplied whenever a switch or
 * the default logger changes; being disabled outranks being verbose.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

static bool g_enabled = true;
static bool g_verbose = false;

static void Apply() {
    spdlog::set_level(!g_enabled ? spdlog::level::off
                                 : (g_verbose ? spdlog::level::debug : spdlog::level::info));
}

void Log::SetEnabled(bool on) {
    g_enabled = on;
    Apply();
}
bool Log::Enabled() {
    return g_enabled;
}
void Log::SetVerbose(bool on) {
    g_verbose = on;
    Apply();
}

void Log::ToStandardError() {
    auto logger = spdlog::get("skirmish-stderr");
    // Reuses the registered logger on later calls, as spdlog refuses to register a name twice.
    if (!logger) logger = spdlog::stderr_color_mt("skirmish-stderr");
    spdlog::set_default_logger(logger);
    Apply();
}

}  // namespace engine
