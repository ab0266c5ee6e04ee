/*
 * Compares each axis of a push with a fixed share of its length.
 */
#include "tools/autoplay/StickKeys.h"

#include <cmath>

StickKeys StickKeys::FromAxes(const engine::Vector2& axes, float threshold) {
    constexpr float kSin22_5 = 0.38268343f;
    StickKeys k;
    const float length = std::sqrt(axes.x * axes.x + axes.y * axes.y);
    // The negated test also turns away NaN, and the second one keeps a zero push from setting all
    // four keys at threshold 0.
    if (!(length >= threshold) || length <= 0) return k;
    const float share = length * kSin22_5;
    k.forward = axes.y >= share;
    k.back = axes.y <= -share;
    k.right = axes.x >= share;
    k.left = axes.x <= -share;
    return k;
}
