/*
 * Supplies a box collider's dimensions and builds its Bullet shape from them and the object's
 * scale, with changes from the setters going through ApplyShapeChange.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/physics/internal/PhysicsNative.h"

namespace engine {

REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetCenter(const Vector3& c) {
    ApplyShapeChange([&] { center_ = c; });
}

void BoxCollider::SetSize(const Vector3& s) {
    // Written as a negated test so that NaN is refused too.
    if (!(s.x > 0 && s.y > 0 && s.z > 0))
        throw std::invalid_argument("box size must be positive on every axis");
    ApplyShapeChange([&] { size_ = s; });
}

void BoxCollider::Configure(ConfigReader& reader) {
    Collider::Configure(reader);
    reader.Field("center", center_);
    reader.Field("size", size_);
    if (!(size_.x > 0 && size_.y > 0 && size_.z > 0)) reader.Fail("size", "must be positive on every axis");
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& lossyScale) {
    // Bullet takes half extents, and a mirrored (negative) scale must not make them negative.
    btVector3 half = ToBt(glm::abs(size_ * lossyScale) * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    // Bullet keeps its margin inside the box; thin boxes need a thinner margin to keep their size.
    btScalar smallest = std::min(half.x(), std::min(half.y(), half.z()));
    // A box 0.04 thick has a half extent of 0.02 and so gets a margin of 0.01.
    box->setMargin(std::min(btScalar(0.04), smallest * btScalar(0.5)));
    return box;
}

}  // namespace engine
