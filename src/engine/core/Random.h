#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// The one engine-wide generator. Seed it for repeatable runs.
class Random {
public:
    static void InitState(uint32_t seed);
    // Integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Float in [min, max], both bounds included.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float value();
    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static uint32_t NextU32();
    // What NextU32 would give next, without drawing it: a fingerprint of the generator's state
    // (a replay compares it with the recording's).
    static uint32_t Peek();
};

}  // namespace engine
