#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class AIAgent;
class NavMesh;

// A place to hide: a point on the navigation mesh with a wall beside it.
struct CoverSpot {
    Vector3 position{0, 0, 0};
    // Horizontal, pointing away from the wall: the wall hides the spot from what lies beyond
    // it, against -normal.
    Vector3 normal{0, 0, 1};
    // The wall hides a standing agent (else it is waist-high).
    bool high = false;
    // Placed by content (CoverPoint) rather than found.
    bool marked = false;
    bool active = true;
    // Marked spots' handle for RemoveMarked.
    int markId = 0;
};

// Cover spots of one map. Build finds them along the walls of the navigation mesh: it walks a
// grid over the mesh, casts along the mesh toward each side, and where the mesh ends against
// geometry that physics rays confirm at waist height (not a ledge) it keeps a spot. Content
// may add marked spots too. One agent at a time may claim a spot.
//
// Spot indices stay valid until the next Build or Clear (generation() changes then); a
// removed marked spot stays in place as inactive. Marked spots survive Build (under new
// indices) and are removed by the handle AddMarked returned.
class CoverMap {
public:
    struct Settings {
        // Grid step over the mesh and how far from each grid point walls are looked for.
        float spacing = 2.f;
        float probe = 1.6f;
        // Spots nearer than this to a kept one (and facing the same way) are dropped.
        float merge = 1.5f;
        // Heights above the mesh of the waist and head checks, and how far beyond the mesh
        // edge the wall must be.
        float waistHeight = 1.f;
        float headHeight = 1.7f;
        float wallReach = 1.f;
        // Layers that count as walls.
        int wallMask = LayerMask::Bit(LayerTable::kDefaultLayer);
    };

    CoverMap();
    ~CoverMap();
    CoverMap(const CoverMap&) = delete;
    CoverMap& operator=(const CoverMap&) = delete;

    // Replaces the found spots (marked ones are kept) with those of `mesh`, using the physics
    // world of the current engine World for the wall checks.
    void Build(NavMesh& mesh, const Settings& settings);
    void Build(NavMesh& mesh) { Build(mesh, Settings{}); }
    int AddMarked(const Vector3& position, const Vector3& normal, bool high);
    void RemoveMarked(int markId);
    void Clear();

    int size() const { return static_cast<int>(spots_.size()); }
    int ActiveCount() const;
    const CoverSpot& spot(int index) const { return spots_[static_cast<size_t>(index)]; }
    // Active spots within `radius` (horizontally) of `point`, nearest first, into `out`.
    void Near(const Vector3& point, float radius, std::vector<int>& out) const;

    // False when another living agent holds it.
    bool Claim(int index, AIAgent& agent);
    void Release(int index, const AIAgent& agent);
    AIAgent* Occupant(int index) const;

    unsigned generation() const { return generation_; }
    double buildSeconds() const { return buildSeconds_; }

private:
    bool NearDuplicate(const Vector3& p, const Vector3& n, float merge) const;

    std::vector<CoverSpot> spots_;
    std::vector<Ref<AIAgent>> occupants_;
    unsigned generation_ = 1;
    int nextMarkId_ = 1;
    double buildSeconds_ = 0;
};

}  // namespace engine
