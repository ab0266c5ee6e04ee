#pragma once

#include <string>

#include "engine/ai/NavMeshGeometry.h"

namespace engine {
class NavMesh;
class Scene;
}  // namespace engine

// The walkable geometry of a map scene, for its navigation mesh: every solid piece of the
// scene's MapGeometry (boxes, cylinders and spheres as solid boxes around them, ramps as their
// slope over a solid fill, planes and triangle meshes as they are) and every static box
// collider outside it (crates, barrels and other props that have no moving body). Water volumes
// are left out, so the mesh has a hole where the basins are. Triggers and inactive objects do
// not count.
class MapNavigation {
public:
    // Steps the solid fill under a ramp is made of, per metre of its length.
    static constexpr float kRampStepsPerMetre = 2.f;

    static engine::NavMeshGeometry Collect(engine::Scene& scene);
    // Builds (or takes from the cache) the mesh of `mapName` from `scene`, makes it the world's
    // current one and finds the AI's cover spots on it. Throws engine::NavMeshBuildError when
    // the geometry gives no mesh.
    static engine::NavMesh& Load(const std::string& mapName, engine::Scene& scene);
};
