#pragma once

#include "engine/core/Math.h"

// The keys a push on the movement stick becomes for a keyboard player: eight directions, as W A S
// D give them. Below `threshold` of full deflection nothing is held; beyond it a key is held for
// each axis whose share of the push is at least sin(22.5 deg), so a push within 22.5 degrees of
// straight ahead is forward alone and one near the diagonal is two keys.
// Axes as the kit's: x to the right, y forward (up).
struct StickKeys {
    bool forward = false;
    bool back = false;
    bool left = false;
    bool right = false;

    static StickKeys FromAxes(const engine::Vector2& axes, float threshold);
    bool any() const { return forward || back || left || right; }
    bool operator==(const StickKeys&) const = default;
};
