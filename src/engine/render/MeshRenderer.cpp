/*
 * Picks a mesh and a scale for a component from its shape and size, and turns them into the matrix
 * and bounding sphere of what is drawn. Configure and SetShape store shape, size and centre and
 * end in Rebuild, which sets mesh_ and meshScale_; MeshToWorld and WorldBoundingSphere read those
 * two. SetMesh bypasses Rebuild by marking the shape Custom. Enabling and disabling add the
 * component to and remove it from the ActiveSet.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/ActiveSet.h"
#include "engine/render/SurfaceTextures.h"

namespace engine {

REGISTER_COMPONENT(MeshRenderer);

namespace {

// The five meshes are built together on the first call and live until the program ends. Capsule
// and Custom have no unit mesh and give null.
std::shared_ptr<const Mesh> UnitMesh(MeshRenderer::Shape shape) {
    using S = MeshRenderer::Shape;
    static const std::shared_ptr<const Mesh> box = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    static const std::shared_ptr<const Mesh> sphere = std::make_shared<Mesh>(Mesh::Sphere(0.5f));
    static const std::shared_ptr<const Mesh> cylinder = std::make_shared<Mesh>(Mesh::Cylinder(0.5f, 1));
    static const std::shared_ptr<const Mesh> plane = std::make_shared<Mesh>(Mesh::Plane(1, 1));
    static const std::shared_ptr<const Mesh> ramp = std::make_shared<Mesh>(Mesh::Ramp({1, 1, 1}));
    switch (shape) {
        case S::Box:
            return box;
        case S::Sphere:
            return sphere;
        case S::Cylinder:
            return cylinder;
        case S::Plane:
            return plane;
        case S::Ramp:
            return ramp;
        default:
            return nullptr;
    }
}

// Capsules cannot be scaled from one unit mesh (the caps would squash), so they are shared by
// radius and height instead.
std::shared_ptr<const Mesh> CapsuleMesh(float radius, float height) {
    // Weak pointers let a capsule mesh be freed with its last user; the expired entry is then
    // filled again on the next request.
    static std::map<std::pair<long, long>, std::weak_ptr<const Mesh>> cache;
    // Sizes are compared in thousandths: radii 0.5 and 0.5004 both give 500 and share whichever
    // mesh was built first.
    auto key = std::make_pair(std::lround(radius * 1000), std::lround(height * 1000));
    if (auto existing = cache[key].lock()) return existing;
    auto mesh = std::make_shared<const Mesh>(Mesh::Capsule(radius, height));
    cache[key] = mesh;
    return mesh;
}

}  // namespace

// The set is given a bare pointer to this component, so it must be taken out before the memory
// goes.
MeshRenderer::~MeshRenderer() {
    ActiveSet<MeshRenderer>::Remove(this);
}

// Names match exactly, case included: "Cube" gives Box, while "cube" clears ok and gives Box as a
// mere placeholder.
MeshRenderer::Shape MeshRenderer::ParseShape(const std::string& name, bool& ok) {
    static const std::pair<const char*, Shape> kNames[] = {
        {"Box", Shape::Box},         {"Cube", Shape::Box},          {"Sphere", Shape::Sphere},
        {"Capsule", Shape::Capsule}, {"Cylinder", Shape::Cylinder}, {"Plane", Shape::Plane},
        {"Ramp", Shape::Ramp},       {"Wedge", Shape::Ramp}};
    for (auto& [n, s] : kNames)
        if (name == n) {
            ok = true;
            return s;
        }
    ok = false;
    return Shape::Box;
}

void MeshRenderer::Configure(ConfigReader& config) {
    std::string meshName;
    config.Field("mesh", meshName);
    if (!meshName.empty()) {
        bool ok = false;
        shape_ = ParseShape(meshName, ok);
        if (!ok)
            config.Fail("mesh",
                        "unknown shape '" + meshName + "' (Box, Sphere, Capsule, Cylinder, Plane, Ramp)");
    }
    config.Field("size", size_);
    config.Field("center", center_);
    config.Field("color", material.color);
    config.Field("emissive", material.emissive);
    config.Field("texture", material.texture);
    if (config.Has("surface")) {
        std::string name;
        config.Field("surface", name);
        material.surface = SurfaceTextures::Index(name);
        if (material.surface < 0)
            config.Fail("surface",
                        "no surface is named '" + name + "' (known: " + SurfaceTextures::Names() + ")");
    }
    config.Field("unlit", material.unlit);
    config.Field("transparent", material.transparent);
    config.Field("fog", material.fog);
    config.Field("static", isStatic);
    if (size_.x < 0 || size_.y < 0 || size_.z < 0) config.Fail("size", "sizes cannot be negative");
    Rebuild();
}

void MeshRenderer::OnEnable() {
    // A component made in code may never have been configured; this gives it the mesh of its
    // default size and shape.
    if (!mesh_) Rebuild();
    ActiveSet<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
    ActiveSet<MeshRenderer>::Remove(this);
}

void MeshRenderer::SetShape(Shape shape, const Vector3& size, const Vector3& center) {
    // Custom has no recipe for a mesh: Rebuild would return early and leave the old mesh in place,
    // so Box is used instead.
    shape_ = shape == Shape::Custom ? Shape::Box : shape;
    size_ = size;
    center_ = center;
    Rebuild();
}

void MeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    // Custom makes later Rebuild calls keep this mesh. The scale goes back to 1 so that an earlier
    // shape's size does not stretch it, but center_ still applies.
    shape_ = Shape::Custom;
    mesh_ = std::move(mesh);
    meshScale_ = Vector3(1);
}

void MeshRenderer::Rebuild() {
    if (shape_ == Shape::Custom) return;
    if (shape_ == Shape::Capsule) {
        const float radius = size_.x * 0.5f;
        mesh_ = CapsuleMesh(radius, size_.y);
        // The mesh already has the right x and y, so only z is stretched: size (1, 2, 1.5) gives
        // radius 0.5, height 2 and z scale 1.5. A zero x would divide by zero, hence the 1.
        meshScale_ = Vector3(1, 1, size_.x > 0 ? size_.z / size_.x : 1);
        return;
    }
    mesh_ = UnitMesh(shape_);
    meshScale_ = size_;
    // A plane has no thickness, so size y means nothing here, and a 0 in it would make the matrix
    // singular.
    if (shape_ == Shape::Plane) meshScale_.y = 1;
}

Matrix4 MeshRenderer::MeshToWorld() const {
    const Matrix4& world = transform().LocalToWorldMatrix();
    if (center_ == Vector3(0) && meshScale_ == Vector3(1)) return world;
    // Applied right to left: scale, offset, then the object's transform. With size (2, 1, 1) and
    // centre (0, 1, 0), the box corner's x of 0.5 becomes 1, and the offset itself is not scaled
    // by the size.
    return world * glm::scale(glm::translate(Matrix4(1.f), center_), meshScale_);
}

Vector4 MeshRenderer::WorldBoundingSphere() const {
    if (!mesh_) return {transform().GetPosition(), 0};
    Matrix4 m = MeshToWorld();
    Vector3 c = Vector3(m * Vector4(mesh_->bounds().center(), 1));
    // The length of each column is the stretch along one mesh axis. The greatest is used so that
    // uneven scales still fit: 1, 3 and 2 give three times the mesh's radius.
    float scale =
        std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
    return {c, mesh_->boundingRadius() * scale};
}

}  // namespace engine
