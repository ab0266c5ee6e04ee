#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh at its object's transform with a material. The mesh is a built-in shape sized by
// `size` (from content or SetShape) or any mesh handed over by code (SetMesh).
// Shape sizes: Box, Ramp: full extents; Sphere: diameters; Capsule, Cylinder: x = diameter,
// y = full height (z stretches the round section); Plane: x by z in the XZ plane.
// Content fields: mesh ("Box", "Sphere", "Capsule", "Cylinder", "Plane", "Ramp"), size, center
// (offset in the object's space), color, emissive, texture, surface (a SurfaceTextures name), unlit,
// transparent, fog, static.
class MeshRenderer : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Cylinder, Plane, Ramp, Custom };

    Material material;
    // Never moves nor changes (a map's own geometry): its shadow is kept between frames.
    bool isStatic = false;

    ~MeshRenderer() override;
    void Configure(ConfigReader& config) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetShape(Shape shape, const Vector3& size, const Vector3& center = Vector3(0));
    void SetMesh(std::shared_ptr<const Mesh> mesh);
    Shape shape() const { return shape_; }
    Vector3 size() const { return size_; }
    const Mesh* mesh() const { return mesh_.get(); }
    const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_; }

    // Object-to-world transform of the mesh's vertices (the transform, then the shape's offset
    // and scale).
    Matrix4 MeshToWorld() const;
    // World-space bounding sphere (centre, radius) of what is drawn.
    Vector4 WorldBoundingSphere() const;

    static Shape ParseShape(const std::string& name, bool& ok);

private:
    void Rebuild();

    Shape shape_ = Shape::Box;
    Vector3 size_{1, 1, 1};
    Vector3 center_{0, 0, 0};
    // Shapes that scale cleanly share one unit mesh, so thousands of boxes are one instanced batch.
    Vector3 meshScale_{1, 1, 1};
    std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
