/*
 * Draws all values from one Mersenne Twister with a fixed starting seed, so results depend on the
 * order and number of calls.
 */
#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine {

static std::mt19937& Gen() {
    static std::mt19937 g(12345u);
    return g;
}

void Random::InitState(uint32_t seed) {
    Gen().seed(seed);
}
uint32_t Random::NextU32() {
    return Gen()();
}

uint32_t Random::Peek() {
    std::mt19937 copy = Gen();
    return copy();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the span of two ints can exceed an int. Range(-2, 3) has span 5,
    // so a draw of 7 gives -2 + 7 % 5 = 0.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Gen()() % span));
}

float Random::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    return min + (max - min) * value();
}

float Random::value() {
    return static_cast<float>(Gen()()) / 4294967295.0f;
}

Vector3 Random::insideUnitSphere() {
    // Points of the cube outside the sphere are redrawn, so the number of draws varies.
    for (;;) {
        Vector3 v(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(v, v) <= 1.f) return v;
    }
}
Vector2 Random::insideUnitCircle() {
    for (;;) {
        Vector2 v(Range(-1.f, 1.f), Range(-1.f, 1.f));
        if (glm::dot(v, v) <= 1.f) return v;
    }
}
Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 v = insideUnitSphere();
        float l = glm::length(v);
        if (l > 1e-4f) return v / l;
    }
}

}  // namespace engine
