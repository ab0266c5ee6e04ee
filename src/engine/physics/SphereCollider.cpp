/*
 * Turns a centre and radius, set from code or configuration, into a Bullet sphere scaled to the
 * object.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/physics/internal/PhysicsNative.h"

namespace engine {

REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetCenter(const Vector3& c) {
    ApplyShapeChange([&] { center_ = c; });
}

void SphereCollider::SetRadius(float r) {
    // The negated test also turns away NaN, before the shape is touched.
    if (!(r > 0)) throw std::invalid_argument("sphere radius must be positive");
    ApplyShapeChange([&] { radius_ = r; });
}

void SphereCollider::Configure(ConfigReader& reader) {
    Collider::Configure(reader);
    reader.Field("center", center_);
    reader.Field("radius", radius_);
    if (!(radius_ > 0)) reader.Fail("radius", "must be positive");
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& s) {
    // Absolute values keep mirrored objects valid: radius 0.5 under scale (1, -3, 2) gives 0.5 x 3
    // = 1.5.
    float k = std::max(std::abs(s.x), std::max(std::abs(s.y), std::abs(s.z)));
    return std::make_unique<btSphereShape>(radius_ * k);
}

}  // namespace engine
