/*
 * Answers navigation queries on a Detour mesh: paths, nearest points, walkability rays, random
 * points, heights and islands. Build validates the settings, sets up the polygon filters and has
 * BuildDetourMesh fill the Impl that the queries then read. Most queries first snap the caller's
 * point to a polygon, where reference 0 means nothing was found, and hand the snapped point to
 * Detour. Failures come back as an empty path, an empty optional, -1 or a blocked ray rather than
 * as exceptions; only Build throws.
 */
#include "engine/ai/NavMesh.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>

#include "engine/ai/NavMeshImpl.h"
#include "engine/core/Random.h"

namespace engine {

namespace {

constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

// Detour wants a value in [0, 1).
float DetourRandom() {
    return std::min(Random::value(), 0.99999994f);
}

// Detour takes float triples, so this relies on x, y and z lying next to each other. The pointer
// is good only as long as the vector it came from.
const float* F(const Vector3& v) {
    return &v.x;
}
Vector3 V(const float* f) {
    return Vector3(f[0], f[1], f[2]);
}

float Horizontal(const Vector3& a, const Vector3& b) {
    return glm::length(Vector2(a.x - b.x, a.z - b.z));
}

}  // namespace

float NavPath::Length() const {
    float sum = 0;
    // Starting at 1 keeps an empty path from underflowing an index; with fewer than two corners
    // the length is 0.
    for (size_t i = 1; i < corners.size(); ++i) sum += glm::distance(corners[i - 1], corners[i]);
    return sum;
}

dtPolyRef NavMesh::Impl::Nearest(const Vector3& p, const Vector3& extents, Vector3& onMesh,
                                 bool* over) const {
    dtPolyRef ref = 0;
    float pt[3];
    dtStatus st = over ? query->findNearestPoly(F(p), F(extents), &walkFilter, &ref, pt, over)
                       : query->findNearestPoly(F(p), F(extents), &walkFilter, &ref, pt);
    // Detour reports success even when the search box holds no polygon, so the reference has to be
    // checked as well. On failure onMesh is left as it was.
    if (dtStatusFailed(st) || !ref) return 0;
    onMesh = V(pt);
    return ref;
}

namespace {
// For NearestOnLevel: a metre up weighs like this many metres across.
constexpr float kLevelClimbWeight = 6;
}  // namespace

dtPolyRef NavMesh::Impl::NearestInSphere(const Vector3& p, float radius, Vector3& onMesh) const {
    return NearestInBox(p, Vector3(radius), false, onMesh);
}

dtPolyRef NavMesh::Impl::NearestInBox(const Vector3& p, const Vector3& extents, bool flat, Vector3& onMesh,
                                      int island) const {
    // Room for every polygon of a map-wide box.
    constexpr int kMaxPolys = 4096;
    std::vector<dtPolyRef> polys(kMaxPolys);
    int count = 0;
    if (dtStatusFailed(query->queryPolygons(F(p), F(extents), &walkFilter, polys.data(), &count, kMaxPolys)))
        return 0;
    dtPolyRef best = 0;
    // A sphere's radius, or the box's reach with its climb.
    float bestDist =
        extents.x * extents.x + (flat ? extents.y * extents.y * kLevelClimbWeight * kLevelClimbWeight : 0);
    for (int i = 0; i < count; ++i) {
        if (island >= 0 && IslandOf(polys[i]) != island) continue;
        float pt[3];
        if (dtStatusFailed(query->closestPointOnPoly(polys[i], F(p), pt, nullptr))) continue;
        Vector3 q = V(pt);
        Vector3 d = q - p;
        // The box already keeps out polygons that never come within `extents.y` of the point's
        // height; of those that do, a climb counts for much more than a walk.
        if (flat) d.y *= kLevelClimbWeight;
        const float dist = glm::dot(d, d);
        // The starting limit also rejects points in the corners of the box that lie outside the
        // sphere. Equality counts, so a point exactly at the limit, or a radius of 0 right on the
        // mesh, still matches.
        if (dist <= bestDist) {
            bestDist = dist;
            best = polys[i];
            onMesh = q;
        }
    }
    return best;
}

int NavMesh::Impl::IslandOf(dtPolyRef ref) const {
    // References are turned into table indices by subtracting polyBase; testing for smaller values
    // first prevents an unsigned wraparound. -1 means no island.
    if (!ref || ref < polyBase) return -1;
    auto i = static_cast<size_t>(ref - polyBase);
    return i < islandOfPoly.size() ? islandOfPoly[i] : -1;
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                        std::string_view name) {
    auto started = std::chrono::steady_clock::now();
    auto impl = std::make_unique<Impl>();
    impl->name = name;
    try {
        settings.Validate();
    } catch (const NavMeshBuildError& e) {
        // Rethrown with the mesh name in front, so the message tells which mesh had the bad
        // settings.
        throw NavMeshBuildError(impl->name + ": " + e.what());
    }
    impl->settings = settings;
    impl->walkFilter.setIncludeFlags(navflags::kWalk);
    impl->mainFilter.setIncludeFlags(navflags::kMainIsland);
    BuildDetourMesh(geometry, *impl);
    impl->buildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
NavMesh::~NavMesh() = default;

const std::string& NavMesh::name() const {
    return impl_->name;
}
const NavMeshSettings& NavMesh::settings() const {
    return impl_->settings;
}
int NavMesh::PolygonCount() const {
    return impl_->polyCount;
}
int NavMesh::IslandCount() const {
    return static_cast<int>(impl_->islandArea.size());
}
double NavMesh::BuildSeconds() const {
    return impl_->buildSeconds;
}
void NavMesh::GetBounds(Vector3& min, Vector3& max) const {
    min = impl_->bmin;
    max = impl_->bmax;
}

// Snaps both ends to the mesh, finds a corridor of polygons between them, then pulls it tight into
// corners. If either end has no polygon within queryExtents, or a query fails, the returned path
// has no corners.
NavPath NavMesh::FindPath(const Vector3& start, const Vector3& end) {
    NavPath out;
    Impl& m = *impl_;
    Vector3 s, e;
    dtPolyRef startRef = m.Nearest(start, m.settings.queryExtents, s);
    dtPolyRef endRef = m.Nearest(end, m.settings.queryExtents, e);
    if (!startRef || !endRef) return out;
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    dtStatus st =
        m.query->findPath(startRef, endRef, F(s), F(e), &m.walkFilter, polys, &count, kMaxPathPolys);
    if (dtStatusFailed(st) || count == 0) return out;
    // When the goal cannot be reached, Detour still succeeds with a corridor to the polygon it
    // found nearest to it. The end then moves to that last polygon's closest point and the path is
    // marked Partial.
    bool complete = polys[count - 1] == endRef;
    if (!complete) {
        float closest[3];
        if (dtStatusFailed(m.query->closestPointOnPoly(polys[count - 1], F(end), closest, nullptr)))
            return out;
        e = V(closest);
    }
    float straight[kMaxCorners * 3];
    int n = 0;
    st = m.query->findStraightPath(F(s), F(e), polys, count, straight, nullptr, nullptr, &n, kMaxCorners);
    if (dtStatusFailed(st) || n == 0) return out;
    out.corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) out.corners.push_back(V(&straight[i * 3]));
    out.status = complete ? NavPathStatus::Complete : NavPathStatus::Partial;
    return out;
}

std::optional<Vector3> NavMesh::SamplePosition(const Vector3& point, float maxDistance) {
    Vector3 q(0);
    // A negative distance must be refused here, because the search squares it and would lose the
    // sign.
    if (maxDistance < 0 || !impl_->NearestInSphere(point, maxDistance, q)) return std::nullopt;
    return q;
}

std::optional<Vector3> NavMesh::NearestOnLevel(const Vector3& point, float radius, float climb, int island) {
    Vector3 q(0);
    if (radius < 0 || climb < 0 ||
        !impl_->NearestInBox(point, Vector3(radius, climb, radius), true, q, island))
        return std::nullopt;
    return q;
}

NavMeshRaycastHit NavMesh::Raycast(const Vector3& start, const Vector3& end) {
    NavMeshRaycastHit out;
    Impl& m = *impl_;
    Vector3 s;
    dtPolyRef startRef = m.Nearest(start, m.settings.queryExtents, s);
    if (!startRef) {
        // With no polygon to start from, the ray counts as blocked on the spot, so callers don't
        // take it for a clear way.
        out.hit = true;
        out.position = start;
        return out;
    }
    float t = 0, normal[3] = {0, 0, 0};
    dtPolyRef polys[kMaxPathPolys];
    int count = 0;
    // Detour walks this ray in the horizontal plane, so the end's height is replaced by the
    // start's; the real height is looked up afterwards.
    Vector3 target(end.x, s.y, end.z);
    if (dtStatusFailed(m.query->raycast(startRef, F(s), F(target), &m.walkFilter, &t, normal, polys, &count,
                                        kMaxPathPolys))) {
        out.hit = true;
        out.position = s;
        return out;
    }
    // Detour leaves t at a huge value when the end is reached without meeting an edge. Otherwise t
    // is the fraction travelled: 0.25 on an 8 m ray stops it after 2 m.
    out.hit = t <= 1.f;
    Vector3 p = out.hit ? s + (target - s) * t : target;
    // The last polygon visited is the one under the stopping point, so it supplies the surface
    // height there. If that lookup fails, the start's height stays.
    dtPolyRef last = count > 0 ? polys[count - 1] : startRef;
    float h = p.y;
    if (dtStatusSucceed(m.query->getPolyHeight(last, F(p), &h))) p.y = h;
    out.position = p;
    out.normal = out.hit ? V(normal) : Vector3(0);
    out.distance = glm::distance(s, p);
    return out;
}

std::optional<Vector3> NavMesh::RandomPoint() {
    Impl& m = *impl_;
    dtPolyRef ref = 0;
    float pt[3];
    // mainFilter limits the pick to polygons flagged kMainIsland, unlike the other queries, which
    // use walkFilter.
    if (dtStatusFailed(m.query->findRandomPoint(&m.mainFilter, DetourRandom, &ref, pt)) || !ref)
        return std::nullopt;
    return V(pt);
}

// Tries random points in the circle and accepts the first that lies over the centre's own island.
// If all tries miss, Detour picks one, and if that fails or falls outside the radius the snapped
// centre is returned. The result is empty only when the centre itself has no mesh nearby.
std::optional<Vector3> NavMesh::RandomPointAround(const Vector3& center, float radius) {
    Impl& m = *impl_;
    Vector3 c;
    dtPolyRef centerRef = m.Nearest(center, m.settings.queryExtents, c);
    if (!centerRef) return std::nullopt;
    if (radius <= 0) return c;
    int island = m.IslandOf(centerRef);
    // Uniform in the circle; Detour's own pick is area-weighted by whole polygons and strays far
    // outside the circle on a big floor polygon.
    Vector3 probe(m.settings.cellSize, m.settings.agentHeight, m.settings.cellSize);
    constexpr int kTries = 24;
    for (int i = 0; i < kTries; ++i) {
        Vector2 d = Random::insideUnitCircle() * radius;
        Vector3 p(c.x + d.x, c.y, c.z + d.y);
        Vector3 q;
        bool over = false;
        dtPolyRef ref = m.Nearest(p, probe, q, &over);
        // Requiring over rejects points beyond an edge; snapping them instead would pile results
        // up along the borders. The island test keeps out nearby polygons that are not connected
        // to the centre.
        if (ref && over && m.IslandOf(ref) == island && Horizontal(q, c) <= radius) return q;
    }
    dtPolyRef ref = 0;
    float pt[3];
    if (dtStatusFailed(m.query->findRandomPointAroundCircle(centerRef, F(c), radius, &m.walkFilter,
                                                            DetourRandom, &ref, pt)))
        return c;
    Vector3 q = V(pt);
    return Horizontal(q, c) <= radius ? q : c;
}

bool NavMesh::IsOnMesh(const Vector3& point, float tolerance) {
    Vector3 q(0);
    return tolerance >= 0 && impl_->NearestInSphere(point, tolerance, q) != 0;
}

// Finds the highest surface at this x and z that is no more than agentMaxClimb above the point, so
// a floor overhead is ignored while a small step up still counts.
std::optional<float> NavMesh::HeightAt(const Vector3& point) {
    Impl& m = *impl_;
    float top = point.y + m.settings.agentMaxClimb;
    // Taking the smaller value keeps the column's height positive even for a point below the whole
    // mesh. With the point at 3, a climb of 0.4 and the mesh bottom at 0, it spans -1 to 3.4.
    float bottom = std::min(m.bmin.y, top) - 1.f;
    Vector3 center(point.x, (top + bottom) * 0.5f, point.z);
    Vector3 extents(0.01f, (top - bottom) * 0.5f, 0.01f);
    constexpr int kMaxPolys = 32;
    dtPolyRef polys[kMaxPolys];
    int count = 0;
    if (dtStatusFailed(
            m.query->queryPolygons(F(center), F(extents), &m.walkFilter, polys, &count, kMaxPolys)))
        return std::nullopt;
    std::optional<float> best;
    for (int i = 0; i < count; ++i) {
        float h = 0;
        // The box query compares bounds only, so some polygons may not lie under the point; the
        // height lookup fails for those and they are skipped.
        if (dtStatusFailed(m.query->getPolyHeight(polys[i], F(point), &h))) continue;
        if (h <= top && (!best || h > *best)) best = h;
    }
    return best;
}

int NavMesh::IslandAt(const Vector3& point) {
    Vector3 q(0);
    // A point with no polygon within queryExtents gives reference 0, which IslandOf turns into -1.
    return impl_->IslandOf(impl_->Nearest(point, impl_->settings.queryExtents, q));
}

}  // namespace engine
