#pragma once

#include <string>

#include "engine/core/Math.h"

namespace engine {

// A named region a minimap reports when its target enters it: a box of `size` metres around
// `center`, turned by `rotation`.
struct MinimapZone {
    std::string name;
    Color color;
    Vector3 center{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    Vector3 size{10, 10, 10};

    bool Contains(const Vector3& world) const;
    float Volume() const { return size.x * size.y * size.z; }
};

}  // namespace engine
