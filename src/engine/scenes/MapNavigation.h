#pragma once

#include <string>

#include "engine/ai/NavMeshGeometry.h"

namespace engine {

class NavMesh;
class Scene;

// The walkable geometry of a map scene, for its navigation mesh: every solid piece of the
// scene's MapGeometry (boxes, cylinders and spheres as solid boxes around them, ramps as their
// slope over a solid fill, planes and triangle meshes as they are) and every static box
// collider outside it (crates, barrels and other props that have no moving body). Water volumes
// are left out, so the mesh has a hole where the basins are. Triggers and inactive objects do
// not count.
//
// The SceneManager calls Load for every scene it activates that holds a MapGeometry asking for
// navigation, so a map has its mesh whether it is played or only shown; code that readies a
// scene built another way calls Load itself. A second Load of the map whose mesh is current
// does nothing, so nothing is built or placed twice.
class MapNavigation {
public:
    // Steps the solid fill under a ramp is made of, per metre of its length.
    static constexpr float kRampStepsPerMetre = 2.f;

    // Whether the scene holds geometry that asks for a navigation mesh.
    static bool Wanted(Scene& scene);
    static NavMeshGeometry Collect(Scene& scene);
    // Makes the mesh of `mapName` (from the cache, or built from `scene` and cached) the world's
    // current one and finds the AI's cover spots on it; when it already is current, only returns
    // it. Throws NavMeshBuildError when the geometry gives no mesh.
    static NavMesh& Load(const std::string& mapName, Scene& scene);
};

}  // namespace engine
