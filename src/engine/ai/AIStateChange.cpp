/*
 * Formats a state change as one line, its time to two decimals.
 */
#include "engine/ai/AIStateChange.h"

#include <fmt/format.h>

namespace engine {

std::string AIStateChange::ToString() const {
    return fmt::format("{:.2f} {} {}: {} -> {} ({})", time, kind, agent, from, to, reason);
}

}  // namespace engine
