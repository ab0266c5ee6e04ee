/*
 * Checks, stores and hands to Bullet the triangles of a mesh collider. SetMesh and Configure both
 * check the indices before they fill vertices_ and indices_ and drop arrays_; BuildShape then
 * wraps the two vectors in a new arrays_ and builds the shape over it. Bullet copies no triangles,
 * so the vectors must stay unchanged for as long as a shape reads them.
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
    // With 4 vertices, the indices 0, 1, 4 pass the count test but fail here at index 2, since
    // valid numbers run from 0 to 3.
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size())
            return "index " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                   ") names no vertex (there are " + std::to_string(vertices.size()) + ")";
    return {};
}
}  // namespace

MeshCollider::MeshCollider() = default;

// The base destructor also leaves the world, but it runs only after this class's members are gone.
MeshCollider::~MeshCollider() {
    // The shape reads our arrays: leave the world before they go.
    if (physicsWorld()) physicsWorld()->impl().RemoveCollider(*this);
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    // Checked before ApplyShapeChange, so a throw leaves the collider in its world with the old
    // triangles.
    std::string problem = CheckMesh(vertices, indices);
    if (!problem.empty()) throw std::invalid_argument("mesh collider: " + problem);
    ApplyShapeChange([&] {
        vertices_ = std::move(vertices);
        indices_ = std::move(indices);
        // It holds pointers into the replaced vectors, so it must go with them.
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
    if (reader.Has("boxes")) {
        reader.Consume("boxes");
        const nlohmann::json& boxes = reader.Raw()["boxes"];
        if (!boxes.is_array()) reader.Fail("boxes", "expected a list of {center, size, rotation}");
        // Reads one optional vector of a box; a missing key yields the fallback, a malformed one
        // is reported with the box's number.
        auto vec3 = [&](const nlohmann::json& box, const char* key, Vector3 fallback, size_t i) {
            if (!box.contains(key)) return fallback;
            const nlohmann::json& v = box[key];
            if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
                reader.Fail("boxes", "box " + std::to_string(i) + ": '" + key + "' must be [x, y, z]");
            return Vector3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
        };
        for (size_t i = 0; i < boxes.size(); ++i) {
            const nlohmann::json& box = boxes[i];
            if (!box.is_object()) reader.Fail("boxes", "box " + std::to_string(i) + " is not an object");
            for (auto it = box.begin(); it != box.end(); ++it)
                if (it.key() != "center" && it.key() != "size" && it.key() != "rotation")
                    reader.Fail("boxes", "box " + std::to_string(i) + ": unknown field '" + it.key() + "'");
            // A box that gives no size, center or rotation is a cube of side 1 at the origin,
            // unrotated.
            Vector3 size = vec3(box, "size", Vector3(1), i);
            // Negated so that NaN is refused along with zero and negative sizes.
            if (!(size.x > 0 && size.y > 0 && size.z > 0))
                reader.Fail("boxes", "box " + std::to_string(i) + ": size must be positive");
            builder.AddBox(vec3(box, "center", Vector3(0), i), size,
                           math::Euler(vec3(box, "rotation", Vector3(0), i)));
        }
    }
    vertices_ = builder.vertices();
    indices_ = builder.indices();
    arrays_.reset();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vector3& lossyScale) {
    if (indices_.empty()) return nullptr;
    // Kept across rebuilds, such as one for a new scale, since the unscaled triangles stay the
    // same. Six indices make two triangles, each starting three ints after the last.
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
    // The shape holds a raw pointer to arrays_, which must therefore outlive it.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(arrays_.get(), true, unit);
    // Scaling rebuilds the hierarchy for the scaled triangles.
    if (!unit) shape->setLocalScaling(ToBt(lossyScale));
    return shape;
}

}  // namespace engine
