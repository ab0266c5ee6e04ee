#pragma once

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// How Recast splits the walkable area into regions before making polygons. Watershed gives the
// best polygons; monotone builds about a third faster and makes long thin polygons.
enum class NavMeshPartition { Watershed = 0, Monotone = 1 };

// The agent the mesh is built for and the voxel resolution of the build. Distances in metres,
// angles in degrees. The defaults suit a soldier-sized agent on a map 40-80 m across.
struct NavMeshSettings {
    // Voxel size across (x, z) and up (y). Smaller is more exact and slower to build (the build
    // time grows with the number of cells across: a 60 m map at 0.3 m builds in about 25 ms).
    // Distances from walls are whole cells, rounded up from agentRadius.
    float cellSize = 0.3f;
    float cellHeight = 0.1f;
    // The mesh keeps this far from walls, so a point on it fits an agent of this radius.
    float agentRadius = 0.4f;
    // Less headroom than this is not walkable.
    float agentHeight = 1.8f;
    // Steps up to this height are walked over.
    float agentMaxClimb = 0.4f;
    // Slopes steeper than this are not walkable.
    float agentMaxSlope = 45.f;
    // Isolated areas smaller than this (square metres) are dropped: the tops of crates and cover.
    float minRegionArea = 4.f;
    // Regions smaller than this are merged into their neighbours.
    float mergeRegionArea = 25.f;
    // Polygon edges along walls are split when longer than this.
    float maxEdgeLength = 12.f;
    // How far (in cells) simplified wall outlines may stray from the voxel outline.
    float maxEdgeError = 1.3f;
    // Height detail: sample spacing (at least one cell) and the greatest height error kept.
    // Heights are never closer than about one cellHeight to the true surface.
    float detailSampleDistance = 1.2f;
    float detailSampleMaxError = 0.1f;
    NavMeshPartition partition = NavMeshPartition::Watershed;
    // Half size of the box searched around a point a query is given (path ends, destinations)
    // for the nearest point of the mesh.
    Vector3 queryExtents{1.5f, 2.f, 1.5f};

    // Throws NavMeshBuildError naming the first value out of range.
    void Validate() const;
    // Changes whenever a value that shapes the mesh changes.
    uint64_t Hash() const;
};

}  // namespace engine
