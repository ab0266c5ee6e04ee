#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An upright box (turned about the vertical axis only) that is solid all through: the space
// inside is never walkable and its top is.
struct NavMeshSolidBox {
    Vector3 center{0, 0, 0};
    Vector3 halfExtents{0.5f, 0.5f, 0.5f};
    float yawDegrees = 0;
};

// The static walkable geometry of a map in world space (Y up): a triangle soup plus solid boxes.
// Triangles face the side they are wound counter-clockwise from (the usual convention): a floor
// wound the other way faces down and is not walkable. A closed mesh made of triangles is hollow
// to Recast, so a tall room-sized box given as faces has a walkable floor inside; AddBox keeps
// upright boxes solid for that reason.
class NavMeshGeometry {
public:
    std::vector<Vector3> vertices;
    // Three per triangle, into `vertices`.
    std::vector<int> indices;
    std::vector<NavMeshSolidBox> solidBoxes;

    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c);
    // Two triangles a-b-c and a-c-d.
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
    // A box of `halfExtents` around `center`, turned by `rotation`. Upright boxes become solid
    // boxes; tilted ones (ramps) their six faces.
    void AddBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& rotation = {1, 0, 0, 0});
    // Triangles of a mesh given in its own space, placed by `toWorld`.
    void AddMesh(const std::vector<Vector3>& meshVertices, const std::vector<int>& meshIndices,
                 const Matrix4& toWorld);
    // Appends everything of `other`.
    void Append(const NavMeshGeometry& other);
    void Clear();

    bool empty() const { return indices.empty() && solidBoxes.empty(); }
    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Box around every triangle and box; false when empty.
    bool Bounds(Vector3& min, Vector3& max) const;
    // Changes whenever any vertex, index or box changes (FNV-1a over the raw values).
    uint64_t Hash() const;
};

}  // namespace engine
