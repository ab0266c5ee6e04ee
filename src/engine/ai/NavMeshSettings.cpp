/*
 * Checks build settings before use and reduces them to a hash for the cache key. Validate first
 * tests each number against its own range, then the rules that tie two values together, and throws
 * at the first failure. Hash covers all sixteen values.
 */
#include "engine/ai/NavMeshSettings.h"

#include <cmath>
#include <cstring>
#include <string>

#include <fmt/format.h>

#include "engine/ai/NavMesh.h"

namespace engine {

void NavMeshSettings::Validate() const {
    struct Rule {
        const char* name;
        float value;
        float min;
        float max;
    };
    const Rule rules[] = {
        {"cellSize", cellSize, 0.01f, 10.f},
        {"cellHeight", cellHeight, 0.01f, 10.f},
        {"agentRadius", agentRadius, 0.f, 50.f},
        {"agentHeight", agentHeight, 0.05f, 100.f},
        {"agentMaxClimb", agentMaxClimb, 0.f, 100.f},
        {"agentMaxSlope", agentMaxSlope, 0.f, 89.9f},
        {"minRegionArea", minRegionArea, 0.f, 1e6f},
        {"mergeRegionArea", mergeRegionArea, 0.f, 1e6f},
        {"maxEdgeLength", maxEdgeLength, 0.f, 1e4f},
        {"maxEdgeError", maxEdgeError, 0.f, 100.f},
        {"detailSampleDistance", detailSampleDistance, 0.f, 1e4f},
        {"detailSampleMaxError", detailSampleMaxError, 0.f, 1e4f},
        {"queryExtents.x", queryExtents.x, 0.f, 1e4f},
        {"queryExtents.y", queryExtents.y, 0.f, 1e4f},
        {"queryExtents.z", queryExtents.z, 0.f, 1e4f},
    };
    for (const Rule& r : rules)
        if (!std::isfinite(r.value) || r.value < r.min || r.value > r.max)
            throw NavMeshBuildError(fmt::format("navigation settings: {} is {}, it must be in {}..{}", r.name,
                                                r.value, r.min, r.max));
    // Both values can pass the table and still clash: an agentHeight of 0.05 is in range but below
    // the default cellHeight of 0.1.
    if (agentHeight < cellHeight)
        throw NavMeshBuildError(fmt::format("navigation settings: agentHeight {} is below one cell ({})",
                                            agentHeight, cellHeight));
    if (detailSampleDistance < cellSize)
        throw NavMeshBuildError(
            fmt::format("navigation settings: detailSampleDistance {} is below one cell ({})",
                        detailSampleDistance, cellSize));
    // An enum class can hold a number that has no enumerator, for example after a cast from loaded
    // data.
    int partitionValue = static_cast<int>(partition);
    if (partitionValue < 0 || partitionValue > 1)
        throw NavMeshBuildError(fmt::format("navigation settings: unknown partition {}", partitionValue));
}

uint64_t NavMeshSettings::Hash() const {
    // queryExtents does not shape the polygons, but the mesh keeps its settings and path planning
    // reads the extents from there. A changed search box must therefore miss the cache as well.
    float values[] = {cellSize,       cellHeight,     agentRadius,          agentHeight,
                      agentMaxClimb,  agentMaxSlope,  minRegionArea,        mergeRegionArea,
                      maxEdgeLength,  maxEdgeError,   detailSampleDistance, detailSampleMaxError,
                      queryExtents.x, queryExtents.y, queryExtents.z,       static_cast<float>(partition)};
    uint64_t h = 1469598103934665603ull;
    unsigned char bytes[sizeof values];
    std::memcpy(bytes, values, sizeof values);
    for (unsigned char b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace engine
