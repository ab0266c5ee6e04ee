#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Gathers a map's static pieces (boxes, quads, triangle lists) into one vertex and index list for
// a single MeshCollider, so ray casts walk one hierarchy instead of hundreds of objects.
class StaticMeshBuilder {
public:
    // A box of `size` centred at `center`, turned by `rotation`, in the mesh's space.
    void AddBox(const Vector3& center, const Vector3& size,
                const Quaternion& rotation = Quaternion(1, 0, 0, 0));
    // A quad with corners in order around its edge (two triangles).
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // Triangles given in another space, brought in by `toMesh`. Throws std::invalid_argument on
    // an index count that is not a multiple of three or an index out of range.
    void AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                 const Matrix4& toMesh = Matrix4(1.f));

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }
    bool empty() const { return indices_.empty(); }
    void Clear();

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
