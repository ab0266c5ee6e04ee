#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule of total `height` (end caps included) along local axis `direction` (0 X, 1 Y, 2 Z).
// A height below twice the radius makes it a sphere.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    int direction() const { return direction_; }
    void SetDirection(int axis);

    // Fields: isTrigger, center, radius (> 0), height (>= 0), direction (0, 1 or 2).
    void Configure(ConfigReader& reader) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& lossyScale) override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace engine
