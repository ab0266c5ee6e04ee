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
};

}  // namespace engine
