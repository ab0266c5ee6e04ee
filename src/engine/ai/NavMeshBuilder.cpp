/*
 * Turns triangles and solid boxes into a Detour mesh that can be searched, and numbers its
 * connected parts. Builder::Run goes through fixed steps: the geometry is checked, drawn into a
 * grid of height cells, shrunk by the agent's radius, split into regions, traced into polygons,
 * packed for Detour and flood filled into islands. Each step reads what the one before it left in
 * the members, and grids no longer needed are dropped on the way. A step that cannot go on throws
 * NavMeshBuildError through Fail, with the mesh's name and the errors Recast logged.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include "engine/ai/NavMeshImpl.h"

namespace engine {

namespace {

// Keeps Recast's error lines so a failed step can say why.
class BuildContext : public rcContext {
public:
    // Passing true turns logging on; without it Recast would not call doLog and `errors` would
    // stay empty.
    BuildContext() : rcContext(true) {}
    std::string errors;

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        // The length is held at 0 or above because a negative one would become a huge size_t.
        errors.append(msg, static_cast<size_t>(std::max(0, len)));
    }
};

// Recast's objects come from its own allocator, so they must go back through its matching free
// functions rather than delete. These deleters let unique_ptr do so, also when Fail throws
// halfway.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

class Builder {
public:
    // `s_` refers to the settings inside `impl`, so those and the name must be filled in before
    // the build starts, as NavMesh::Build does.
    Builder(const NavMeshGeometry& g, NavMesh::Impl& impl) : geo_(g), impl_(impl), s_(impl.settings) {}

    void Run() {
        CheckGeometry();
        Configure();
        Rasterize();
        Partition();
        MakePolygons();
        MakeDetourMesh();
        FindIslands();
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        std::string msg = fmt::format("{}: {}", impl_.name, why);
        if (!ctx_.errors.empty()) msg += fmt::format(" (Recast: {})", ctx_.errors);
        throw NavMeshBuildError(msg);
    }
    void Check(bool ok, const char* step) const {
        if (!ok) Fail(fmt::format("{} failed", step));
    }

    // Recast reads vertices by index without checking them, so a bad index would read outside the
    // array. Everything is checked before any grid is made, and messages give the place in the
    // input: index entry 7 belongs to triangle 7 / 3 = 2.
    void CheckGeometry() const {
        if (geo_.empty()) Fail("the geometry is empty");
        if (geo_.indices.size() % 3 != 0)
            Fail(fmt::format("{} triangle indices is not a multiple of 3", geo_.indices.size()));
        int nv = static_cast<int>(geo_.vertices.size());
        for (size_t i = 0; i < geo_.indices.size(); ++i)
            if (geo_.indices[i] < 0 || geo_.indices[i] >= nv)
                Fail(fmt::format("triangle {} uses vertex {}, there are {} vertices", i / 3, geo_.indices[i],
                                 nv));
        for (size_t i = 0; i < geo_.vertices.size(); ++i) {
            const Vector3& v = geo_.vertices[i];
            if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
                Fail(fmt::format("vertex {} is not a finite point", i));
        }
        for (size_t i = 0; i < geo_.solidBoxes.size(); ++i) {
            const NavMeshSolidBox& b = geo_.solidBoxes[i];
            float v[] = {b.center.x,      b.center.y,      b.center.z,  b.halfExtents.x,
                         b.halfExtents.y, b.halfExtents.z, b.yawDegrees};
            if (!std::all_of(std::begin(v), std::end(v), [](float f) { return std::isfinite(f); }))
                Fail(fmt::format("solid box {} has a value that is not finite", i));
            // A half size of 0 is allowed: RasterizeSolidBox still gives a flat box one cell of
            // height.
            if (b.halfExtents.x < 0 || b.halfExtents.y < 0 || b.halfExtents.z < 0)
                Fail(fmt::format("solid box {} has a negative size", i));
        }
    }

    void Configure() {
        Vector3 min, max;
        geo_.Bounds(min, max);
        // Cells on a world-aligned grid, so boxes on whole coordinates fill whole cells, with a
        // border so the edge of the floor erodes like any other edge.
        float cs = s_.cellSize;
        // The border is a whole number of cells, so it does not shift the grid. With a radius of
        // 0.5 and cells of 0.25 it is (0.5 + 0.5) / 0.25 = 4 cells, or 1 m; a level starting at x
        // = -3.1 then has its grid start at -3.25 - 1 = -4.25.
        float pad = std::ceil((s_.agentRadius + 2 * cs) / cs) * cs;
        min.x = std::floor(min.x / cs) * cs - pad;
        min.z = std::floor(min.z / cs) * cs - pad;
        max.x = std::ceil(max.x / cs) * cs + pad;
        max.z = std::ceil(max.z / cs) * cs + pad;
        cfg_ = rcConfig{};
        cfg_.cs = s_.cellSize;
        cfg_.ch = s_.cellHeight;
        cfg_.walkableSlopeAngle = s_.agentMaxSlope;
        // Rounding goes against the agent: height and radius up, climb down, so the grid does not
        // let it through where it would not fit. With cells of 0.25 both ways, a height of 1.9
        // becomes 8 cells, a radius of 0.4 becomes 2, and a climb of 0.4 becomes 1.
        cfg_.walkableHeight = static_cast<int>(std::ceil(s_.agentHeight / s_.cellHeight));
        cfg_.walkableClimb = static_cast<int>(std::floor(s_.agentMaxClimb / s_.cellHeight));
        cfg_.walkableRadius = static_cast<int>(std::ceil(s_.agentRadius / s_.cellSize));
        cfg_.maxEdgeLen = static_cast<int>(s_.maxEdgeLength / s_.cellSize);
        cfg_.maxSimplificationError = s_.maxEdgeError;
        // Recast counts region sizes in cells, so square metres are divided by the area of one
        // cell: 8 square metres at 0.25 m cells are 8 / 0.0625 = 128 cells.
        cfg_.minRegionArea = static_cast<int>(s_.minRegionArea / (s_.cellSize * s_.cellSize));
        cfg_.mergeRegionArea = static_cast<int>(s_.mergeRegionArea / (s_.cellSize * s_.cellSize));
        cfg_.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        cfg_.detailSampleDist = s_.detailSampleDistance;
        cfg_.detailSampleMaxError = s_.detailSampleMaxError;
        rcVcopy(cfg_.bmin, &min.x);
        rcVcopy(cfg_.bmax, &max.x);
        float width = max.x - min.x, depth = max.z - min.z;
        // Memory and build time grow with the square of this number. The limit is tested on the
        // float sizes, before they are turned into whole cell counts; at 0.25 m cells it allows
        // 512 m on a side.
        constexpr int kMaxCells = 2048;
        if (width / s_.cellSize > kMaxCells || depth / s_.cellSize > kMaxCells)
            Fail(
                fmt::format("the level spans {:.0f} x {:.0f} m, more than {} cells of {} m on a side; raise "
                            "cellSize",
                            width, depth, kMaxCells, s_.cellSize));
        // A span stores its heights in a fixed number of bits, and Recast clamps what lies above,
        // which would squash the top of a tall level flat.
        if ((max.y - min.y) / s_.cellHeight >= RC_SPAN_MAX_HEIGHT)
            Fail(fmt::format("the level is {:.0f} m tall, more than {} cells of {} m; raise cellHeight",
                             max.y - min.y, RC_SPAN_MAX_HEIGHT, s_.cellHeight));
        rcCalcGridSize(cfg_.bmin, cfg_.bmax, cfg_.cs, &cfg_.width, &cfg_.height);
        if (cfg_.width <= 0 || cfg_.height <= 0) Fail("the level has no extent across");
    }

    void Rasterize() {
        hf_.reset(rcAllocHeightfield());
        if (!hf_) Fail("out of memory for the heightfield");
        Check(
            rcCreateHeightfield(&ctx_, *hf_, cfg_.width, cfg_.height, cfg_.bmin, cfg_.bmax, cfg_.cs, cfg_.ch),
            "creating the heightfield");
        int nt = geo_.TriangleCount();
        // Geometry made of boxes alone has no triangles, and there may be no first vertex to point
        // at.
        if (nt > 0) {
            const float* verts = &geo_.vertices[0].x;
            int nv = static_cast<int>(geo_.vertices.size());
            // Triangles start as not walkable, and marking changes those that face up within the
            // slope limit. The others are still drawn, so steep walls and ceilings block the
            // agent.
            std::vector<unsigned char> areas(static_cast<size_t>(nt), RC_NULL_AREA);
            rcMarkWalkableTriangles(&ctx_, cfg_.walkableSlopeAngle, verts, nv, geo_.indices.data(), nt,
                                    areas.data());
            Check(rcRasterizeTriangles(&ctx_, verts, nv, geo_.indices.data(), areas.data(), nt, *hf_,
                                       cfg_.walkableClimb),
                  "rasterizing the triangles");
        }
        for (const NavMeshSolidBox& b : geo_.solidBoxes) RasterizeSolidBox(b);
        // The order matters. The first filter makes low obstacles such as kerbs walkable when the
        // agent can step onto them; the next two then take away ledges and places without
        // headroom, including ones the first has just added.
        rcFilterLowHangingWalkableObstacles(&ctx_, cfg_.walkableClimb, *hf_);
        rcFilterLedgeSpans(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *hf_);
        rcFilterWalkableLowHeightSpans(&ctx_, cfg_.walkableHeight, *hf_);
    }

    // Fills every column the box's footprint overlaps from its bottom to its top, so the box
    // is solid; the top is a flat walkable surface.
    void RasterizeSolidBox(const NavMeshSolidBox& b) {
        // Turned by 90 degrees, `u` is (0, -1) and `v` is (1, 0). A box with half sizes 2 along X
        // and 1 along Z then reaches 1 along world X and 2 along world Z.
        float rad = b.yawDegrees * math::kDeg2Rad;
        float c = std::cos(rad), s = std::sin(rad);
        // The box's own X and Z axes on the ground.
        Vector2 u(c, -s), v(s, c);
        Vector2 center(b.center.x, b.center.z);
        float hx = b.halfExtents.x, hz = b.halfExtents.z;
        float reachX = std::abs(u.x) * hx + std::abs(v.x) * hz;
        float reachZ = std::abs(u.y) * hx + std::abs(v.y) * hz;
        float cs = cfg_.cs, half = cs * 0.5f;
        // The range of cells comes from the upright rectangle around the turned box, cut to the
        // grid. It may hold cells the box does not touch, which the loop sorts out.
        int x0 = std::max(0, static_cast<int>(std::floor((center.x - reachX - cfg_.bmin[0]) / cs)));
        int x1 =
            std::min(cfg_.width - 1, static_cast<int>(std::floor((center.x + reachX - cfg_.bmin[0]) / cs)));
        int z0 = std::max(0, static_cast<int>(std::floor((center.y - reachZ - cfg_.bmin[2]) / cs)));
        int z1 =
            std::min(cfg_.height - 1, static_cast<int>(std::floor((center.y + reachZ - cfg_.bmin[2]) / cs)));
        // Heights in cells above the grid's floor, bottom rounded down and top rounded up. With
        // cells of 0.25, a box from 0.1 to 1.1 above the floor covers 0.4 to 4.4, so cells 0 to 5.
        // The top is kept at least one cell above the bottom, since a span needs some height.
        float y0 = (b.center.y - b.halfExtents.y - cfg_.bmin[1]) / cfg_.ch;
        float y1 = (b.center.y + b.halfExtents.y - cfg_.bmin[1]) / cfg_.ch;
        int smin = std::clamp(static_cast<int>(std::floor(y0)), 0, RC_SPAN_MAX_HEIGHT - 1);
        int smax = std::clamp(static_cast<int>(std::ceil(y1)), smin + 1, RC_SPAN_MAX_HEIGHT);
        // Touching is not overlapping: boxes on cell borders must not grow by a cell.
        constexpr float kEps = 1e-4f;
        // How far a square cell reaches from its centre along each of the box's axes: half a cell
        // when the box is not turned, about 0.71 of a cell at 45 degrees.
        float cellOnU = half * (std::abs(u.x) + std::abs(u.y));
        float cellOnV = half * (std::abs(v.x) + std::abs(v.y));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                Vector2 cell(cfg_.bmin[0] + (x + 0.5f) * cs, cfg_.bmin[2] + (z + 0.5f) * cs);
                Vector2 d = cell - center;
                // Two rectangles are apart when a gap shows along an axis of either one, so the
                // world axes are tried first and then the box's. For an unturned box with half
                // size 1 and cells of 0.25, the cell centred 1.125 away only touches the box and
                // is skipped, while the one at 0.875 is filled.
                if (std::abs(d.x) >= reachX + half - kEps || std::abs(d.y) >= reachZ + half - kEps) continue;
                if (std::abs(glm::dot(d, u)) >= hx + cellOnU - kEps) continue;
                if (std::abs(glm::dot(d, v)) >= hz + cellOnV - kEps) continue;
                // The area is given as walkable outright, without a slope test, because the top of
                // a box is level. Recast merges the span with others it overlaps in the same
                // column.
                Check(rcAddSpan(&ctx_, *hf_, x, z, static_cast<unsigned short>(smin),
                                static_cast<unsigned short>(smax), RC_WALKABLE_AREA, cfg_.walkableClimb),
                      "adding a solid box");
            }
        }
    }

    void Partition() {
        chf_.reset(rcAllocCompactHeightfield());
        if (!chf_) Fail("out of memory for the compact heightfield");
        Check(rcBuildCompactHeightfield(&ctx_, cfg_.walkableHeight, cfg_.walkableClimb, *hf_, *chf_),
              "building the compact heightfield");
        // The compact grid holds what the later steps need, so the first grid's memory is given
        // back before the heavy work starts.
        hf_.reset();
        // Shrinking comes before the regions are made, so that the polygons keep the agent's
        // centre a radius away from walls and edges. Paths can then treat the agent as a point.
        Check(rcErodeWalkableArea(&ctx_, cfg_.walkableRadius, *chf_), "eroding the walkable area");
        // Watershed grows regions from the distance field, so that must be built first; the
        // monotone way sweeps the grid in rows and needs none. The border size passed is 0 because
        // the level is a single tile with no neighbours to line up with.
        switch (s_.partition) {
            case NavMeshPartition::Watershed:
                Check(rcBuildDistanceField(&ctx_, *chf_), "building the distance field");
                Check(rcBuildRegions(&ctx_, *chf_, 0, cfg_.minRegionArea, cfg_.mergeRegionArea),
                      "building regions");
                break;
            case NavMeshPartition::Monotone:
                Check(rcBuildRegionsMonotone(&ctx_, *chf_, 0, cfg_.minRegionArea, cfg_.mergeRegionArea),
                      "building regions");
                break;
        }
    }

    void MakePolygons() {
        cset_.reset(rcAllocContourSet());
        if (!cset_) Fail("out of memory for the contours");
        Check(rcBuildContours(&ctx_, *chf_, cfg_.maxSimplificationError, cfg_.maxEdgeLen, *cset_),
              "tracing contours");
        pmesh_.reset(rcAllocPolyMesh());
        if (!pmesh_) Fail("out of memory for the polygons");
        Check(rcBuildPolyMesh(&ctx_, *cset_, cfg_.maxVertsPerPoly, *pmesh_), "building polygons");
        // Caught here so that the message can name the agent's size and slope; Detour would refuse
        // an empty mesh without giving a reason.
        if (pmesh_->npolys == 0)
            Fail(
                fmt::format("no walkable surface: none of {} triangles and {} solid boxes leaves room for an "
                            "agent {} m tall and {} m wide on a slope under {} degrees",
                            geo_.TriangleCount(), geo_.solidBoxes.size(), s_.agentHeight, 2 * s_.agentRadius,
                            s_.agentMaxSlope));
        // Polygons store vertex numbers in 16 bits, and 0xffff itself marks an unused corner.
        if (pmesh_->nverts >= 0xffff)
            Fail(
                fmt::format("{} polygon vertices, more than one mesh holds; raise cellSize", pmesh_->nverts));
        dmesh_.reset(rcAllocPolyMeshDetail());
        if (!dmesh_) Fail("out of memory for the height detail");
        // The height detail samples the compact grid again, which is why that grid is kept until
        // after this step.
        Check(rcBuildPolyMeshDetail(&ctx_, *pmesh_, *chf_, cfg_.detailSampleDist, cfg_.detailSampleMaxError,
                                    *dmesh_),
              "building the height detail");
        chf_.reset();
        cset_.reset();
    }

    void MakeDetourMesh() {
        // Recast leaves the flags at 0, and a query filter passes over polygons that share no flag
        // with it, so without kWalk no query would find anything.
        for (int i = 0; i < pmesh_->npolys; ++i) {
            pmesh_->areas[i] = 0;
            pmesh_->flags[i] = navflags::kWalk;
        }
        // Starting from zeros leaves out what is not set below, such as off-mesh links, and puts
        // the single tile at grid place 0, 0.
        dtNavMeshCreateParams p{};
        p.verts = pmesh_->verts;
        p.vertCount = pmesh_->nverts;
        p.polys = pmesh_->polys;
        p.polyAreas = pmesh_->areas;
        p.polyFlags = pmesh_->flags;
        p.polyCount = pmesh_->npolys;
        p.nvp = pmesh_->nvp;
        p.detailMeshes = dmesh_->meshes;
        p.detailVerts = dmesh_->verts;
        p.detailVertsCount = dmesh_->nverts;
        p.detailTris = dmesh_->tris;
        p.detailTriCount = dmesh_->ntris;
        // These are in metres, unlike the cell counts of the same names in `cfg_`.
        p.walkableHeight = s_.agentHeight;
        p.walkableRadius = s_.agentRadius;
        p.walkableClimb = s_.agentMaxClimb;
        rcVcopy(p.bmin, pmesh_->bmin);
        rcVcopy(p.bmax, pmesh_->bmax);
        p.cs = cfg_.cs;
        p.ch = cfg_.ch;
        p.buildBvTree = true;
        unsigned char* data = nullptr;
        int size = 0;
        // On success `data` belongs to this function until the mesh's init succeeds. From then on
        // DT_TILE_FREE_DATA makes the mesh free it, so the two failure branches before that point
        // must free it themselves.
        if (!dtCreateNavMeshData(&p, &data, &size)) Fail("Detour refused the polygon data");
        impl_.mesh.reset(dtAllocNavMesh());
        if (!impl_.mesh) {
            dtFree(data);
            Fail("out of memory for the Detour mesh");
        }
        if (dtStatusFailed(impl_.mesh->init(data, size, DT_TILE_FREE_DATA))) {
            dtFree(data);
            Fail("Detour could not load the polygon data");
        }
        impl_.query.reset(dtAllocNavMeshQuery());
        // A search that uses up these nodes stops and gives the best path found so far, so the
        // number bounds how far a path can be looked for in a large level.
        constexpr int kSearchNodes = 8192;
        if (!impl_.query || dtStatusFailed(impl_.query->init(impl_.mesh.get(), kSearchNodes)))
            Fail("out of memory for the path search");
        impl_.bmin = Vector3(pmesh_->bmin[0], pmesh_->bmin[1], pmesh_->bmin[2]);
        impl_.bmax = Vector3(pmesh_->bmax[0], pmesh_->bmax[1], pmesh_->bmax[2]);
        pmesh_.reset();
        dmesh_.reset();
    }

    // Flood fills over the links between polygons, starting a new island at each polygon not yet
    // numbered. An explicit stack is used, so a large level cannot overflow the call stack.
    void FindIslands() {
        const dtNavMesh& nav = *impl_.mesh;
        const dtMeshTile* tile = nav.getTile(0);
        int n = tile && tile->header ? tile->header->polyCount : 0;
        impl_.polyBase = tile ? nav.getPolyRefBase(tile) : 0;
        impl_.polyCount = n;
        impl_.islandOfPoly.assign(static_cast<size_t>(n), -1);
        impl_.islandArea.clear();
        std::vector<int> stack;
        for (int start = 0; start < n; ++start) {
            if (impl_.islandOfPoly[start] >= 0) continue;
            int island = static_cast<int>(impl_.islandArea.size());
            impl_.islandArea.push_back(0);
            impl_.islandOfPoly[start] = island;
            stack.assign(1, start);
            while (!stack.empty()) {
                int i = stack.back();
                stack.pop_back();
                const dtPoly& poly = tile->polys[i];
                impl_.islandArea[island] += PolyArea(*tile, poly);
                for (unsigned int l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                    dtPolyRef ref = tile->links[l].ref;
                    if (!ref) continue;
                    int j = static_cast<int>(ref - impl_.polyBase);
                    if (j < 0 || j >= n || impl_.islandOfPoly[j] >= 0) continue;
                    // Numbered when pushed rather than when popped, so a polygon reached from
                    // several neighbours goes on the stack once and its area is added once.
                    impl_.islandOfPoly[j] = island;
                    stack.push_back(j);
                }
            }
        }
        // Of islands with equal area the first one wins. With no polygons there is no island, and
        // -1 is stored.
        auto largest = std::max_element(impl_.islandArea.begin(), impl_.islandArea.end());
        impl_.mainIsland =
            largest == impl_.islandArea.end() ? -1 : static_cast<int>(largest - impl_.islandArea.begin());
        // setPolyFlags replaces the flags, so kWalk is given again; otherwise the main island
        // would be lost to queries that use the walking filter.
        for (int i = 0; i < n; ++i)
            if (impl_.islandOfPoly[i] == impl_.mainIsland)
                impl_.mesh->setPolyFlags(impl_.polyBase | static_cast<dtPolyRef>(i),
                                         navflags::kWalk | navflags::kMainIsland);
    }

    // Adds up the triangles that fan out from the first corner, using x and z alone, so a slope
    // counts by its area on the ground. A 2 by 2 square splits into two triangles of 2 each and
    // gives 4.
    static float PolyArea(const dtMeshTile& tile, const dtPoly& poly) {
        float area = 0;
        const float* a = &tile.verts[poly.verts[0] * 3];
        for (int k = 2; k < poly.vertCount; ++k) {
            const float* b = &tile.verts[poly.verts[k - 1] * 3];
            const float* c = &tile.verts[poly.verts[k] * 3];
            area += std::abs((b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2])) * 0.5f;
        }
        return area;
    }

    const NavMeshGeometry& geo_;
    NavMesh::Impl& impl_;
    const NavMeshSettings& s_;
    BuildContext ctx_;
    rcConfig cfg_{};
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf_;
    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf_;
    std::unique_ptr<rcContourSet, ContourDeleter> cset_;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh_;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh_;
};

}  // namespace

// If a step throws, `impl` is left half filled and should be thrown away, as happens in
// NavMesh::Build when its unique_ptr goes out of scope.
void BuildDetourMesh(const NavMeshGeometry& geometry, NavMesh::Impl& impl) {
    Builder(geometry, impl).Run();
}

}  // namespace engine
