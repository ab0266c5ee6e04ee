#pragma once

#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace engine {

// Static triangle geometry in the object's local space, held in one bounding-volume hierarchy
// (a map's walls, floors and cover merged with StaticMeshBuilder). Triangles are two-sided. It
// never joins a rigid body: under one it stays a separate object that follows its transform.
// An empty mesh collides with nothing.
class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Replaces the triangles; `indices` holds three vertex numbers per triangle. Throws
    // std::invalid_argument (and keeps the old mesh) when the count is not a multiple of three or
    // an index is out of range.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }

    // Fields: isTrigger, vertices ([[x,y,z], ...]), triangles ([i0, i1, i2, ...]), boxes ([{center,
    // size, rotation (Euler degrees)}, ...], merged after the listed triangles).
    void Configure(ConfigReader& reader) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& lossyScale) override;
    bool CanJoinBody() const override { return false; }

private:
    std::vector<Vector3> vertices_;
    std::vector<int> indices_;
    // Bullet reads the triangles from our arrays through this; rebuilt when the mesh changes.
    std::unique_ptr<btTriangleIndexVertexArray> arrays_;
};

}  // namespace engine
