#pragma once

#include <cstdint>

#include "Signal.h"

namespace synth::ambience {

// A fight far off: bursts of rifle fire and a shell or two, dulled by distance and echoing off the
// hills. Stereo; each seed gives another one.
Signal DistantBattle(std::uint64_t seed);
// An air-raid siren wailing over the town, the opening sound of a mission.
Signal DistantSiren();

}  // namespace synth::ambience
