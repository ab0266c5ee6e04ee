#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Vertex {
    Vector3 position{0, 0, 0};
    Vector3 normal{0, 1, 0};
    Color color;
    Vector2 uv{0, 0};
    // Layer of the surface texture array plus one (0: plain colour); see SurfaceTextures.
    float surface = 0;
};

struct Bounds {
    Vector3 min{0, 0, 0};
    Vector3 max{0, 0, 0};
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 size() const { return max - min; }
};

// Triangle geometry kept on the CPU; the renderer uploads it once per revision and keeps the GPU
// copy until the mesh is gone. Front faces wind clockwise when seen from outside (in the world's
// left-handed axes), which the builders guarantee from the normals they are given.
class Mesh {
public:
    Mesh();
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    // A copy is a different mesh (its own GPU upload).
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    const std::vector<Vertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    // Replaces the geometry. Throws std::invalid_argument when the index count is not a multiple
    // of three or an index is out of range (the mesh keeps its old geometry then).
    void SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    // Adds `other` moved by `transform`, its vertex colours multiplied by `tint`.
    void Append(const Mesh& other, const Matrix4& transform, const Color& tint = Color{});
    void SetColor(const Color& color);

    size_t TriangleCount() const { return indices_.size() / 3; }
    const Bounds& bounds() const { return bounds_; }
    // Radius of the sphere around bounds().center() holding every vertex.
    float boundingRadius() const { return radius_; }
    // Unique per mesh object; revision changes with every geometry change.
    uint64_t id() const { return id_; }
    uint64_t revision() const { return revision_; }

    // Builders, centred on the origin unless said otherwise. `size` is the full extent.
    static Mesh Box(const Vector3& size);
    static Mesh Sphere(float radius, int slices = 24, int stacks = 16);
    // Upright along Y; `height` is the full height including both caps (at least 2 * radius).
    static Mesh Capsule(float radius, float height, int slices = 20, int capStacks = 6);
    static Mesh Cylinder(float radius, float height, int slices = 24);
    // In the XZ plane facing +Y.
    static Mesh Plane(float width, float depth, int subdivisions = 1);
    // A wedge filling the box of `size`: flat bottom, full-height back face at +Z, and a slope
    // rising from the front bottom edge (-Z) to the back top edge.
    static Mesh Ramp(const Vector3& size);

    struct Part {
        const Mesh* mesh = nullptr;
        Matrix4 transform{1.f};
        Color tint;
    };
    static Mesh Merge(const std::vector<Part>& parts);

private:
    void Recompute();

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
    float radius_ = 0;
    uint64_t id_;
    uint64_t revision_ = 1;
};

}  // namespace engine
