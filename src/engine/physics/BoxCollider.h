#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An oriented box: `size` along the object's local axes, centred at `center`.
class BoxCollider : public Collider {
public:
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c);
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s);

    // Fields: isTrigger, center ([x,y,z]), size ([x,y,z], each > 0).
    void Configure(ConfigReader& reader) override;

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& lossyScale) override;
    Vector3 ShapeCenter() const override { return center_; }

private:
    Vector3 center_{0, 0, 0};
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
