#pragma once

#include <cmath>

#include "engine/ai/NavMeshGeometry.h"
#include "engine/ai/NavMeshSettings.h"

// A 40 x 40 m floor (top at y = 0) split along z = 0 by a 3 m wall with one gap (x 8..11), a
// platform 1.5 m high (x, z -16..-8) reached by a ramp from x = -2 down to the floor, a crate
// and a tall block whose top (y = 3) is an island no agent can reach.
namespace navtest {

inline constexpr float kGapMinX = 8.f;
inline constexpr float kGapMaxX = 11.f;
inline constexpr float kWallHalfThickness = 0.25f;
inline constexpr float kPlatformTop = 1.5f;
inline constexpr float kIslandTop = 3.f;

// How far the default mesh keeps from walls: the agent radius in whole cells.
inline float Clearance() {
    engine::NavMeshSettings s;
    return std::ceil(s.agentRadius / s.cellSize) * s.cellSize;
}
inline float CellSize() {
    return engine::NavMeshSettings{}.cellSize;
}

inline engine::NavMeshGeometry TestLevel() {
    using engine::Vector3;
    engine::NavMeshGeometry g;
    g.AddBox({0, -0.5f, 0}, {20, 0.5f, 20});
    g.AddBox({-6, 1.5f, 0}, {14, 1.5f, kWallHalfThickness});
    g.AddBox({15.5f, 1.5f, 0}, {4.5f, 1.5f, kWallHalfThickness});
    g.AddBox({-12, kPlatformTop / 2, -12}, {4, kPlatformTop / 2, 4});
    g.AddQuad({-8, kPlatformTop, -13.5f}, {-8, kPlatformTop, -10.5f}, {-2, 0, -10.5f}, {-2, 0, -13.5f});
    g.AddBox({5, 0.6f, -6}, {1, 0.6f, 1});
    g.AddBox({12, kIslandTop / 2, 12}, {3, kIslandTop / 2, 3});
    return g;
}

}  // namespace navtest
