#include "engine/core/Log.h"

namespace engine {

static bool g_enabled = true;
static bool g_verbose = false;

static void Apply() {
    spdlog::set_level(!g_enabled ? spdlog::level::off : (g_verbose ? spdlog::level::debug : spdlog::level::info));
}

void Log::SetEnabled(bool on) {
    g_enabled = on;
    Apply();
}
bool Log::Enabled() { return g_enabled; }
void Log::SetVerbose(bool on) {
    g_verbose = on;
    Apply();
}

}  // namespace engine
