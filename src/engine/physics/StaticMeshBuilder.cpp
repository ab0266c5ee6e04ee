/*
 * Appends shapes to one shared vertex list and one index list. Each method notes the vertex count
 * before appending and adds it to its local indices, so earlier triangles stay valid.
 */
#include "engine/physics/StaticMeshBuilder.h"

#include <stdexcept>
#include <string>

namespace engine {

void StaticMeshBuilder::AddBox(const Vector3& center, const Vector3& size, const Quaternion& rotation) {
    // The absolute size keeps the faces wound outward when a size component is negative.
    Vector3 h = glm::abs(size) * 0.5f;
    auto base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the signs of x, y and z: corner 5 (binary 101) is +x, -y, +z. The
        // face table depends on this numbering.
        Vector3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        vertices_.push_back(center + rotation * corner);
    }
    // Two triangles per face, wound outward.
    static constexpr int kFaces[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                          {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    for (auto& f : kFaces)
        for (int k : f) indices_.push_back(base + k);
}

void StaticMeshBuilder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

// Vertices are not shared between triangles, so a quad adds six.
void StaticMeshBuilder::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c) {
    auto base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

void StaticMeshBuilder::AddMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices,
                                const Matrix4& toMesh) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument("mesh index count " + std::to_string(indices.size()) +
                                    " is not a multiple of 3");
    // The checks finish before anything is appended, so a throw leaves the builder as it was.
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size())
            throw std::invalid_argument("mesh index " + std::to_string(i) + " names no vertex");
    auto base = static_cast<int>(vertices_.size());
    // w = 1 lets the matrix's translation apply.
    for (const Vector3& v : vertices) vertices_.push_back(Vector3(toMesh * Vector4(v, 1.f)));
    for (int i : indices) indices_.push_back(base + i);
}

void StaticMeshBuilder::Clear() {
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
