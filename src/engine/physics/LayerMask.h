#pragma once

#include <cstdint>
#include <initializer_list>

namespace engine {

// A set of collision layers as a 32-bit mask: bit n stands for layer n.
struct LayerMask {
    static constexpr int kEverything = -1;
    static constexpr int kNothing = 0;

    static constexpr int Bit(int layer) {
        return layer >= 0 && layer < 32 ? static_cast<int>(uint32_t{1} << layer) : 0;
    }
    // Layers outside 0..31 are ignored.
    static constexpr int GetMask(std::initializer_list<int> layers) {
        uint32_t m = 0;
        for (int l : layers) m |= static_cast<uint32_t>(Bit(l));
        return static_cast<int>(m);
    }
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace engine
