/*
 * Checks triangle lists, stores them and turns them into a Bullet triangle-mesh shape. Geometry
 * arrives through SetMesh or Configure, and both run CheckMesh first because Bullet follows the
 * indices without checking them. BuildShape then describes the stored vectors to Bullet by raw
 * pointer instead of copying them. So `vertices_`, `indices_` and `arrays_` have to outlive the
 * shape, and each change of the vectors must also reset `arrays_`.
 */
#include "engine/physics/MeshCollider.h"

#include <stdexcept>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/physics/StaticMeshBuilder.h"
#include "engine/physics/internal/PhysicsNative.h"

namespace engine {

REGISTER_COMPONENT(MeshCollider);

namespace {
// Empty when the mesh is sound, else what is wrong with it.
std::string CheckMesh(const std::vector<Vector3>& vertices, const std::vector<int>& indices) {
    if (indices.size() % 3 != 0)
        return "the index count " + std::to_string(indices.size()) + " is not a multiple of 3";
    // The sign test comes first: cast to size_t, -1 would become a huge number. With 4 vertices
    // the indices 0 to 3 pass and 4 is reported.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size())
            return "index " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                   ") names no vertex (there are " + std::to_string(vertices.size()) + ")";
    return {};
}
}  // namespace

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
    // The shape reads our arrays: leave the world before they go.
    if (physicsWorld()) physicsWorld()->impl().RemoveCollider(*this);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    // Checked before anything is touched, so a throw leaves the old triangles and their shape in
    // use.
    std::string problem = CheckMesh(vertices, indices);
    if (!problem.empty()) throw std::invalid_argument("mesh collider: " + problem);
    ApplyShapeChange([&] {
        vertices_ = std::move(vertices);
        indices_ = std::move(indices);
        // The moves replace the buffers `arrays_` points into; dropping it makes BuildShape
        // describe the new ones.
        arrays_.reset();
    });
}

void MeshCollider::Configure(ConfigReader& reader) {
    Collider::Configure(reader);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    reader.Field("vertices", vertices);
    reader.Field("triangles", indices);
    std::string problem = CheckMesh(vertices, indices);
    if (!problem.empty()) reader.Fail("triangles", problem);
    StaticMeshBuilder builder;
    builder.AddMesh(vertices, indices);
    for (JsonReader& box : reader.Objects("boxes")) {
        Vector3 center(0), size(1), rotation(0);
        box.Field("center", center);
        box.Field("size", size);
        box.Field("rotation", rotation);
        box.Finish();
        // Written as a negated test so that NaN is refused along with zero and negative sizes.
        if (!(size.x > 0 && size.y > 0 && size.z > 0)) box.Fail("size", "must be positive");
        builder.AddBox(center, size, math::Euler(rotation));
    }
    vertices_ = builder.vertices();
    indices_ = builder.indices();
    arrays_.reset();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& lossyScale) {
    // Without a shape, AddCollider keeps the collider listed but creates no Bullet object for it.
    if (indices_.empty()) return nullptr;
    if (!arrays_) {
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(indices_.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = static_cast<int>(vertices_.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
        part.m_vertexStride = sizeof(Vector3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        arrays_ = std::make_unique<btTriangleIndexVertexArray>();
        arrays_->addIndexedMesh(part, PHY_INTEGER);
    }
    bool unit = lossyScale == Vector3(1, 1, 1);
    // The last argument builds the hierarchy at once, which is worth doing only at unit scale,
    // since scaling builds its own.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true, unit);
    // Scaling rebuilds the hierarchy for the scaled triangles.
    if (!unit) shape->setLocalScaling(ToBt(lossyScale));
    return shape;
}

}  // namespace engine
