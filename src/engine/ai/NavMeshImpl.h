#pragma once

// Detour side of NavMesh, shared by the engine's navigation classes only (never include it from
// a public header).

#include <memory>
#include <string>
#include <vector>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/ai/NavMesh.h"

namespace engine {

namespace navflags {
// Every polygon is walkable; those of the largest island are also marked main.
inline constexpr unsigned short kWalk = 1;
inline constexpr unsigned short kMainIsland = 2;
}  // namespace navflags

struct DetourMeshDeleter {
    void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
};

struct NavMesh::Impl {
    std::string name;
    NavMeshSettings settings;
    std::unique_ptr<dtNavMesh, DetourMeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter> query;
    dtQueryFilter walkFilter;
    dtQueryFilter mainFilter;
    // Island of each polygon of the single tile, by polygon index.
    std::vector<int> islandOfPoly;
    std::vector<float> islandArea;
    int mainIsland = -1;
    dtPolyRef polyBase = 0;
    int polyCount = 0;
    Vector3 bmin{0, 0, 0}, bmax{0, 0, 0};
    double buildSeconds = 0;

    // Nearest polygon to `p` within `extents`; 0 when none.
    dtPolyRef Nearest(const Vector3& p, const Vector3& extents, Vector3& onMesh, bool* over = nullptr) const;
    // The exactly nearest mesh point within a sphere of `radius` (Detour's nearest favours
    // polygons right below the point).
    dtPolyRef NearestInSphere(const Vector3& p, float radius, Vector3& onMesh) const;
    // The same within a box of the given half extents, by horizontal distance when `flat`.
    dtPolyRef NearestInBox(const Vector3& p, const Vector3& extents, bool flat, Vector3& onMesh,
                           int island = -1) const;
    int IslandOf(dtPolyRef ref) const;
};

// The Recast pipeline: fills `impl` (mesh, query, islands) or throws NavMeshBuildError.
void BuildDetourMesh(const NavMeshGeometry& geometry, NavMesh::Impl& impl);

}  // namespace engine
