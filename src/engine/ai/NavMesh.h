#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ai/NavMeshGeometry.h"
#include "engine/ai/NavMeshSettings.h"
#include "engine/core/Math.h"

namespace engine {

// A navigation mesh that could not be built: the message names the mesh and the reason.
class NavMeshBuildError : public std::runtime_error {
public:
    explicit NavMeshBuildError(const std::string& what) : std::runtime_error(what) {}
};

enum class NavPathStatus {
    // The path reaches the end point.
    Complete,
    // The end cannot be reached; the path leads to the reachable point nearest to it.
    Partial,
    // Start or end is not near the mesh: no corners.
    Invalid,
};

struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    // Where the path turns, from the start point on the mesh to its end (straight lines between).
    std::vector<Vector3> corners;
    // Sum of the straight legs.
    float Length() const;
};

struct NavMeshRaycastHit {
    // True when the mesh ends (a wall, a ledge) before the end point.
    bool hit = false;
    // Where the ray stopped on the mesh: the end point when nothing was hit.
    Vector3 position{0, 0, 0};
    // Horizontal normal of the edge hit; zero when nothing was hit.
    Vector3 normal{0, 0, 0};
    float distance = 0;
};

// Walkable surface of one map, built once with Recast from the map's static geometry and
// queried with Detour. Points given to queries are snapped to the nearest mesh point inside the
// settings' query extents. Queries share one search state: use a mesh from one thread at a time.
//
// Connected parts of the mesh are numbered as islands; RandomPoint draws only from the largest
// one (the map itself, not the tops of crates), so every point it returns is reachable from
// every other.
class NavMesh {
public:
    struct Impl;

    // Builds the mesh of `geometry`; `name` appears in error messages. Throws NavMeshBuildError
    // for bad geometry, bad settings or a build step that fails.
    static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry,
                                          const NavMeshSettings& settings = {},
                                          std::string_view name = "navigation mesh");
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const std::string& name() const;
    const NavMeshSettings& settings() const;
    int PolygonCount() const;
    int IslandCount() const;
    // Seconds the build took.
    double BuildSeconds() const;
    void GetBounds(Vector3& min, Vector3& max) const;

    // Corners of the shortest path from `start` to `end`.
    NavPath FindPath(const Vector3& start, const Vector3& end);
    // The mesh point nearest to `point` within `maxDistance`.
    std::optional<Vector3> SamplePosition(const Vector3& point, float maxDistance);
    // The mesh point nearest to `point` on its own level: within `radius` across, on a polygon
    // that comes within `climb` of its height, a metre up weighing six across. Where someone off
    // the mesh (down in a basin) finds the lowest way up.
    // With `island` >= 0 only that island counts.
    std::optional<Vector3> NearestOnLevel(const Vector3& point, float radius, float climb, int island = -1);
    // Walks the mesh surface from `start` toward `end`. A start away from the mesh is blocked
    // at once (hit at the start, distance 0).
    NavMeshRaycastHit Raycast(const Vector3& start, const Vector3& end);
    // A point of the largest island, area-weighted, drawn with engine::Random.
    std::optional<Vector3> RandomPoint();
    // A point within `radius` (horizontally) of `center` on the island under `center`, drawn
    // with engine::Random; empty when `center` is not near the mesh.
    std::optional<Vector3> RandomPointAround(const Vector3& center, float radius);
    // Whether the mesh passes within `tolerance` of `point`.
    bool IsOnMesh(const Vector3& point, float tolerance = 0.5f);
    // Height of the highest mesh surface below `point` (or at most a climb above it).
    std::optional<float> HeightAt(const Vector3& point);
    // Island number of the mesh point nearest to `point`; -1 when not near the mesh.
    int IslandAt(const Vector3& point);

    // The Detour side, for the engine's navigation classes (its type is engine-internal).
    Impl& impl() { return *impl_; }

private:
    explicit NavMesh(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
