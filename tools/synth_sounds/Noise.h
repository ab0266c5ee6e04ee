#pragma once

#include <cstdint>

namespace synth {

// Deterministic noise (xorshift64*): the same seed gives the same clip on every build.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}

    std::uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // White noise in [-1, 1).
    float White() { return static_cast<float>(Uniform() * 2.0 - 1.0); }
    // Brown (integrated) noise, leaky so it stays centred; about -1..1.
    float Brown() {
        brown_ = brown_ * 0.995f + White() * 0.1f;
        return brown_ * 2.f;
    }

private:
    std::uint64_t state_;
    float brown_ = 0;
};

}  // namespace synth
