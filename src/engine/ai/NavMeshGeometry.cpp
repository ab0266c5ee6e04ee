/*
 * Collects world-space triangles and upright boxes from which a navigation mesh is built. The Add
 * methods and Append grow the same three public arrays, moving new indices past the vertices
 * already there. Bounds and Hash then read the result: one gives the extent, the other a
 * fingerprint that NavMeshCache uses to tell whether a map changed.
 */
#include "engine/ai/NavMeshGeometry.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Continues from the value already in `h`, so successive calls hash their blocks as one stream in
// which order matters.
void HashBytes(uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= kFnvPrime;
    }
}

void Grow(Vector3& min, Vector3& max, const Vector3& p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
}

}  // namespace

void NavMeshGeometry::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavMeshGeometry::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavMeshGeometry::AddBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation) {
    Quaternion q = glm::normalize(rotation);
    Vector3 up = q * math::kUp;
    // Within about 0.8 degrees of vertical (acos 0.9999) the box counts as upright. An upside-down
    // box passes too, because a box looks the same turned over.
    if (std::abs(up.y) > 0.9999f) {
        Vector3 right = q * math::kRight;
        // Yaw turns +Z toward +X; the box's own X axis then points along (cos, 0, -sin).
        float yaw = std::atan2(-right.z, right.x) * math::kRad2Deg;
        solidBoxes.push_back({center, glm::abs(halfExtents), yaw});
        return;
    }
    // Each face by its outward normal and two tangents with t1 x t2 = normal, so the corners
    // -t1-t2, +t1-t2, +t1+t2, -t1+t2 run counter-clockwise seen from outside.
    struct Face {
        Vector3 n, t1, t2;
    };
    static constexpr Face kFaces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    // Takes a corner of the unit cube such as (1, -1, -1), scales it per axis, then turns and
    // moves it into the world. The six faces share no vertices, so a tilted box adds 24 vertices
    // and 12 triangles.
    auto corner = [&](const Vector3& local) { return center + q * (local * halfExtents); };
    for (const Face& f : kFaces)
        AddQuad(corner(f.n - f.t1 - f.t2), corner(f.n + f.t1 - f.t2), corner(f.n + f.t1 + f.t2),
                corner(f.n - f.t1 + f.t2));
}

void NavMeshGeometry::AddMesh(const std::vector<Vector3>& meshVertices, const std::vector<int>& meshIndices,
                              const Matrix4& toWorld) {
    int base = static_cast<int>(vertices.size());
    vertices.reserve(vertices.size() + meshVertices.size());
    for (const Vector3& v : meshVertices) vertices.push_back(Vector3(toWorld * Vector4(v, 1)));
    indices.reserve(indices.size() + meshIndices.size());
    // A negative index stays as it is. Shifted by a base of 8, -1 would become 7 and silently
    // point at a vertex of another shape; left negative, Bounds can skip it.
    for (int i : meshIndices) indices.push_back(i < 0 ? i : base + i);
}

void NavMeshGeometry::Append(const NavMeshGeometry& other) {
    int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices) indices.push_back(i < 0 ? i : base + i);
    solidBoxes.insert(solidBoxes.end(), other.solidBoxes.begin(), other.solidBoxes.end());
}

void NavMeshGeometry::Clear() {
    vertices.clear();
    indices.clear();
    solidBoxes.clear();
}

bool NavMeshGeometry::Bounds(Vector3& min, Vector3& max) const {
    if (empty()) return false;
    // Starting inverted lets the first point set both ends. If no index is valid and there are no
    // boxes, the ends stay inverted and the final comparison returns false.
    min = Vector3(INFINITY);
    max = Vector3(-INFINITY);
    for (int i : indices)
        if (i >= 0 && i < static_cast<int>(vertices.size())) Grow(min, max, vertices[i]);
    for (const NavMeshSolidBox& b : solidBoxes) {
        float c = std::cos(b.yawDegrees * math::kDeg2Rad), s = std::sin(b.yawDegrees * math::kDeg2Rad);
        // Reach of the turned box along the world axes. Half extents of 2 by 1 turned by 90
        // degrees reach 1 along x and 2 along z; at 45 degrees both are about 2.12.
        Vector3 reach(std::abs(c) * b.halfExtents.x + std::abs(s) * b.halfExtents.z, b.halfExtents.y,
                      std::abs(s) * b.halfExtents.x + std::abs(c) * b.halfExtents.z);
        Grow(min, max, b.center - reach);
        Grow(min, max, b.center + reach);
    }
    return min.x <= max.x;
}

uint64_t NavMeshGeometry::Hash() const {
    uint64_t h = kFnvOffset;
    // The counts go in first, so the same bytes divided differently among the three arrays give a
    // different stream.
    uint64_t counts[3] = {vertices.size(), indices.size(), solidBoxes.size()};
    HashBytes(h, counts, sizeof counts);
    if (!vertices.empty()) HashBytes(h, vertices.data(), vertices.size() * sizeof(Vector3));
    if (!indices.empty()) HashBytes(h, indices.data(), indices.size() * sizeof(int));
    for (const NavMeshSolidBox& b : solidBoxes) {
        // Copied into a plain float array so that only the seven values are hashed, whatever the
        // layout of the struct.
        float v[7] = {b.center.x,      b.center.y,      b.center.z,  b.halfExtents.x,
                      b.halfExtents.y, b.halfExtents.z, b.yawDegrees};
        HashBytes(h, v, sizeof v);
    }
    return h;
}

}  // namespace engine
