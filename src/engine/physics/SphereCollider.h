#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; its radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);

    // Fields: isTrigger, center, radius (> 0).
    void Configure(ConfigReader& reader) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& lossyScale) override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace engine
