/*
 * Tests a point against a turned box in the box's own axes, counting its faces as inside.
 */
#include "engine/minimap/MinimapZone.h"

#include <cmath>

namespace engine {

bool MinimapZone::Contains(const Vector3& world) const {
    Vector3 local = glm::inverse(rotation) * (world - center);
    return std::abs(local.x) <= size.x * 0.5f && std::abs(local.y) <= size.y * 0.5f &&
           std::abs(local.z) <= size.z * 0.5f;
}

}  // namespace engine
