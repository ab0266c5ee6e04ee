/*
 * Gives the painters repeatable pseudo-randomness in two forms. The sequential generator depends
 * on the order of its calls, while the lattice hash depends on its arguments alone, so pixels may
 * be computed in any order. Value noise blends the hashes at a cell's four corners, and the
 * fractal noise sums several such layers.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace paint {

// Deterministic randomness: the same seeds paint the same pictures on every build.
class Random {
public:
    // The added constant gives seed 0 a nonzero state; the shifts and xors in Next could never
    // leave zero.
    explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // [0, 1)
    float Uniform() { return static_cast<float>(Next() >> 40) * (1.f / 16777216.f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

private:
    std::uint64_t state_;
};

// Unsigned arithmetic wraps, so negative cells hash too.
inline float Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777215.f;
}

// Smooth value noise in 0..1 with unit cells.
inline float ValueNoise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    const float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed);
    const float c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Fractal noise in about 0..1: `octaves` layers, each twice as fine and half as strong.
inline float Fbm(float x, float y, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * ValueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 101u);
        norm += amp;
        // With a factor of exactly 2, the finer layers' cell corners would fall on the coarser
        // ones.
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

inline float Smooth(float e0, float e1, float x) {
    float t = (x - e0) / (e1 - e0);
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}

}  // namespace paint
