/*
 * Builds, combines and tracks triangle geometry on the CPU. The shape functions fill a Builder,
 * which settles the winding and passes its arrays through the checking constructor to SetGeometry.
 * Changes to positions end in Recompute, which refreshes the bounds and raises the revision, while
 * SetColor and copy assignment raise it themselves. Together with an id from one global counter,
 * the revision lets a cache tell whether its copy is current.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Atomic, so meshes built on different threads still get distinct ids.
std::atomic<uint64_t> g_nextMeshId{1};

constexpr float kPi = 3.14159265358979f;

// Collects vertices and triangles, fixing each triangle's winding from its vertex normals so no
// builder has to get the order right by hand.
class Builder {
public:
    // The normal must not be zero, since normalizing it would give NaN and spoil the winding test
    // in Triangle. The returned index is what Triangle and Quad expect.
    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        vertices.push_back({p, glm::normalize(n), Color{}, uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3& pa = vertices[a].position;
        const Vector3& pb = vertices[b].position;
        const Vector3& pc = vertices[c].position;
        // The factors are in this order to suit clockwise fronts: a (0,0,0), b (1,0,0), c (0,0,1)
        // gives (0,1,0), so with upward normals the order a, b, c is kept.
        Vector3 faceNormal = glm::cross(pc - pa, pb - pa);
        // Drops triangles without area. Sphere and Capsule rely on this at their poles, where one
        // triangle of each quad has two corners in the same place.
        if (glm::dot(faceNormal, faceNormal) < 1e-14f) return;
        Vector3 n = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (glm::dot(faceNormal, n) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        // The corners must follow the outline, in either direction, because the split runs from a
        // to c and each half gets its winding on its own.
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat face from four corners in order around it.
    void FlatQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& n) {
        // The four Add calls may run in any order; the indices still match their corners, and only
        // the storage order can differ.
        Quad(Add(a, n, {0, 0}), Add(b, n, {1, 0}), Add(c, n, {1, 1}), Add(d, n, {0, 1}));
    }
    Mesh Finish() { return Mesh(std::move(vertices), std::move(indices)); }

    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

}  // namespace

Mesh::Mesh() : id_(g_nextMeshId++) {}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices) : Mesh() {
    SetGeometry(std::move(vertices), std::move(indices));
}

// The revision starts again at 1, which cannot be confused with the source's because the id is
// new.
Mesh::Mesh(const Mesh& other)
    : vertices_(other.vertices_),
      indices_(other.indices_),
      bounds_(other.bounds_),
      radius_(other.radius_),
      id_(g_nextMeshId++) {}

// Keeps this mesh's own id and raises the revision, so a cached upload is refreshed in place.
// Assigning a mesh to itself changes nothing.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    vertices_ = other.vertices_;
    indices_ = other.indices_;
    bounds_ = other.bounds_;
    radius_ = other.radius_;
    ++revision_;
    return *this;
}

Mesh::Mesh(Mesh&& other) noexcept
    : vertices_(std::move(other.vertices_)),
      indices_(std::move(other.indices_)),
      bounds_(other.bounds_),
      radius_(other.radius_),
      id_(g_nextMeshId++) {
    // The source keeps its id but has lost its geometry, so its bounds are zeroed and its revision
    // raised.
    other.Recompute();
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this == &other) return *this;
    vertices_ = std::move(other.vertices_);
    indices_ = std::move(other.indices_);
    Recompute();
    // A vector's content after being moved from by assignment is unspecified, so the source is
    // emptied explicitly before its bounds are computed.
    other.vertices_.clear();
    other.indices_.clear();
    other.Recompute();
    return *this;
}

void Mesh::SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    // Both checks run before anything is moved into the members; that is how a throw leaves the
    // old geometry intact. Two empty arrays pass.
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("mesh: " + std::to_string(indices.size()) +
                                    " indices is not whole triangles");
    for (uint32_t i : indices)
        if (i >= vertices.size())
            throw std::invalid_argument("mesh: index " + std::to_string(i) + " past the " +
                                        std::to_string(vertices.size()) + " vertices");
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    Recompute();
}

void Mesh::Recompute() {
    ++revision_;
    if (vertices_.empty()) {
        bounds_ = {};
        radius_ = 0;
        return;
    }
    bounds_.min = bounds_.max = vertices_[0].position;
    for (const Vertex& v : vertices_) {
        bounds_.min = glm::min(bounds_.min, v.position);
        bounds_.max = glm::max(bounds_.max, v.position);
    }
    Vector3 c = bounds_.center();
    float r2 = 0;
    // Compares squared distances and takes one root at the end. The centre is the box's, so a 1 x
    // 1 x 1 box gets radius 0.866, half its diagonal.
    for (const Vertex& v : vertices_) r2 = std::max(r2, glm::dot(v.position - c, v.position - c));
    radius_ = std::sqrt(r2);
}

void Mesh::Append(const Mesh& other, const Matrix4& transform, const Color& tint) {
    const uint32_t base = static_cast<uint32_t>(vertices_.size());
    // The inverse transpose keeps normals perpendicular to their surface when the scale differs
    // between axes.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring transform turns the winding inside out; swap to keep front faces in front.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
    vertices_.reserve(vertices_.size() + other.vertices_.size());
    for (const Vertex& v : other.vertices_) {
        Vertex out = v;
        out.position = Vector3(transform * Vector4(v.position, 1));
        Vector3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        // A zero or NaN length fails the test, and the untransformed normal is kept.
        out.normal = len > 0 ? n / len : v.normal;
        out.color = {v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b, v.color.a * tint.a};
        vertices_.push_back(out);
    }
    indices_.reserve(indices_.size() + other.indices_.size());
    for (size_t i = 0; i + 2 < other.indices_.size(); i += 3) {
        // Shifts the indices past the vertices already here: with 8 present, index 2 of the added
        // mesh becomes 10.
        uint32_t a = other.indices_[i] + base, b = other.indices_[i + 1] + base,
                 c = other.indices_[i + 2] + base;
        if (mirrored) std::swap(b, c);
        indices_.insert(indices_.end(), {a, b, c});
    }
    Recompute();
}

void Mesh::SetColor(const Color& color) {
    for (Vertex& v : vertices_) v.color = color;
    // Colours don't affect the bounds, so raising the revision is enough.
    ++revision_;
}

Mesh Mesh::Box(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.f, -1.f}) {
            Vector3 n = axes[axis] * sign;
            Vector3 u = axes[(axis + 1) % 3];
            Vector3 v = axes[(axis + 2) % 3];
            // Componentwise product: for size (2,4,6) the -Y face has its centre at (0,-2,0), with
            // half edges (0,0,3) and (1,0,0). Faces share no vertices, which keeps their normals
            // flat.
            Vector3 c = n * h;
            Vector3 du = u * h, dv = v * h;
            b.FlatQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
        }
    }
    return b.Finish();
}

Mesh Mesh::Sphere(float radius, int slices, int stacks) {
    slices = std::max(3, slices);
    stacks = std::max(2, stacks);
    Builder b;
    for (int i = 0; i <= stacks; ++i) {
        float phi = kPi * static_cast<float>(i) / static_cast<float>(stacks);
        // The last column repeats the first position with u = 1, so the texture doesn't run
        // backwards across the seam. The defaults give 17 x 25 = 425 vertices.
        for (int j = 0; j <= slices; ++j) {
            float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
            Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            b.Add(n * radius, n, {static_cast<float>(j) / slices, 1 - static_cast<float>(i) / stacks});
        }
    }
    const int row = slices + 1;
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            uint32_t a = i * row + j, c = (i + 1) * row + j;
            b.Quad(a, a + 1, c + 1, c);
        }
    return b.Finish();
}

Mesh Mesh::Capsule(float radius, float height, int slices, int capStacks) {
    slices = std::max(3, slices);
    capStacks = std::max(1, capStacks);
    // A height too small for the caps is raised: radius 0.5 and height 0.6 become height 1, a
    // plain sphere.
    height = std::max(height, 2 * radius);
    const float half = height * 0.5f - radius;
    Builder b;
    // Rings from the top pole to the bottom pole; the two equator rings bound the straight part.
    const int rings = 2 * (capStacks + 1);
    for (int r = 0; r < rings; ++r) {
        const bool top = r <= capStacks;
        // The equator angle is used twice: with capStacks 6, rings 6 and 7 both get k = 6, one
        // shifted up and one down, and the quads between them form the straight wall.
        const int k = top ? r : r - 1;
        float phi = kPi * 0.5f * static_cast<float>(k) / static_cast<float>(capStacks);
        float yOffset = top ? half : -half;
        for (int j = 0; j <= slices; ++j) {
            float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
            Vector3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            Vector3 p = n * radius + Vector3(0, yOffset, 0);
            b.Add(p, n, {static_cast<float>(j) / slices, (p.y + height * 0.5f) / height});
        }
    }
    const int row = slices + 1;
    for (int r = 0; r + 1 < rings; ++r)
        for (int j = 0; j < slices; ++j) {
            uint32_t a = r * row + j, c = (r + 1) * row + j;
            b.Quad(a, a + 1, c + 1, c);
        }
    return b.Finish();
}

Mesh Mesh::Cylinder(float radius, float height, int slices) {
    slices = std::max(3, slices);
    Builder b;
    const float h = height * 0.5f;
    for (int j = 0; j <= slices; ++j) {
        float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
        Vector3 n(std::cos(theta), 0, std::sin(theta));
        float u = static_cast<float>(j) / slices;
        b.Add(n * radius + Vector3(0, h, 0), n, {u, 1});
        b.Add(n * radius - Vector3(0, h, 0), n, {u, 0});
    }
    for (int j = 0; j < slices; ++j) {
        // Top and bottom vertices alternate, so column j starts at 2j; the order a, a+2, a+3, a+1
        // goes round the quad.
        uint32_t a = 2 * j;
        b.Quad(a, a + 2, a + 3, a + 1);
    }
    // The caps need their own rim vertices because their normals point along Y while the wall's
    // point outwards.
    for (float sign : {1.f, -1.f}) {
        Vector3 n(0, sign, 0);
        uint32_t centre = b.Add(Vector3(0, h * sign, 0), n, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(b.vertices.size());
        for (int j = 0; j <= slices; ++j) {
            float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(slices);
            float c = std::cos(theta), s = std::sin(theta);
            b.Add(Vector3(c * radius, h * sign, s * radius), n, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
        }
        for (int j = 0; j < slices; ++j) b.Triangle(centre, first + j, first + j + 1);
    }
    return b.Finish();
}

Mesh Mesh::Plane(float width, float depth, int subdivisions) {
    subdivisions = std::max(1, subdivisions);
    Builder b;
    const Vector3 n(0, 1, 0);
    for (int i = 0; i <= subdivisions; ++i)
        for (int j = 0; j <= subdivisions; ++j) {
            float u = static_cast<float>(j) / subdivisions, v = static_cast<float>(i) / subdivisions;
            b.Add({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, n, {u, v});
        }
    const int row = subdivisions + 1;
    for (int i = 0; i < subdivisions; ++i)
        for (int j = 0; j < subdivisions; ++j) {
            uint32_t a = i * row + j, c = (i + 1) * row + j;
            b.Quad(a, a + 1, c + 1, c);
        }
    return b.Finish();
}

Mesh Mesh::Ramp(const Vector3& size) {
    Builder b;
    const Vector3 h = size * 0.5f;
    // Corners: front (-Z) bottom edge, back (+Z) bottom and top edges.
    Vector3 fl(-h.x, -h.y, -h.z), fr(h.x, -h.y, -h.z);
    Vector3 bl(-h.x, -h.y, h.z), br(h.x, -h.y, h.z);
    Vector3 tl(-h.x, h.y, h.z), tr(h.x, h.y, h.z);
    b.FlatQuad(fl, fr, br, bl, {0, -1, 0});
    b.FlatQuad(bl, br, tr, tl, {0, 0, 1});
    // Perpendicular to the slope: for size (2,3,4) it is (0, 0.8, -0.6), and its dot product with
    // the rise (0,3,4) is 0.
    Vector3 slopeNormal = glm::normalize(Vector3(0, size.z, -size.y));
    b.FlatQuad(fl, fr, tr, tl, slopeNormal);
    for (float sign : {-1.f, 1.f}) {
        Vector3 n(sign, 0, 0);
        const Vector3& a = sign < 0 ? fl : fr;
        const Vector3& c = sign < 0 ? bl : br;
        const Vector3& t = sign < 0 ? tl : tr;
        b.Triangle(b.Add(a, n, {0, 0}), b.Add(c, n, {1, 0}), b.Add(t, n, {1, 1}));
    }
    return b.Finish();
}

Mesh Mesh::Merge(const std::vector<Part>& parts) {
    Mesh out;
    // Parts without a mesh are skipped; the others keep their order in the result.
    for (const Part& p : parts)
        if (p.mesh) out.Append(*p.mesh, p.transform, p.tint);
    return out;
}

}  // namespace engine
