#pragma once

#include "engine/core/Math.h"

namespace engine {

// Which world axes a minimap lays out on its own x and y. XZ looks down on the ground (world x
// to the right, world z up the map); XY looks along the world z axis (world y up the map).
enum class MinimapOrientation { XZ = 0, XY = 1 };

namespace minimap {

// The two world coordinates of `world` the map shows, as (map x, map y).
inline Vector2 PlanePoint(const Vector3& world, MinimapOrientation o) {
    return o == MinimapOrientation::XZ ? Vector2(world.x, world.z) : Vector2(world.x, world.y);
}
// How near `world` is to the viewer of the map: what is higher (XZ) or nearer (XY, the viewer on
// the -z side) covers what is below it.
inline float Depth(const Vector3& world, MinimapOrientation o) {
    return o == MinimapOrientation::XZ ? world.y : -world.z;
}
// The direction towards the viewer.
inline Vector3 ViewerDirection(MinimapOrientation o) {
    return o == MinimapOrientation::XZ ? Vector3(0, 1, 0) : Vector3(0, 0, -1);
}

}  // namespace minimap
}  // namespace engine
