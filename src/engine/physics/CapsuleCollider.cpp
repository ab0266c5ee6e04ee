/*
 * Supplies a capsule collider's dimensions and builds the Bullet capsule for its axis, with
 * changes from the setters going through ApplyShapeChange.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/physics/internal/PhysicsNative.h"

namespace engine {

REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetCenter(const Vector3& c) {
    ApplyShapeChange([&] { center_ = c; });
}

void CapsuleCollider::SetRadius(float r) {
    // The negated test also refuses NaN.
    if (!(r > 0)) throw std::invalid_argument("capsule radius must be positive");
    ApplyShapeChange([&] { radius_ = r; });
}

void CapsuleCollider::SetHeight(float h) {
    if (!(h >= 0)) throw std::invalid_argument("capsule height must not be negative");
    ApplyShapeChange([&] { height_ = h; });
}

void CapsuleCollider::SetDirection(int axis) {
    // The axis indexes a vector in BuildShape, so nothing outside 0..2 may be stored.
    if (axis < 0 || axis > 2) throw std::invalid_argument("capsule direction must be 0, 1 or 2");
    ApplyShapeChange([&] { direction_ = axis; });
}

void CapsuleCollider::Configure(ConfigReader& reader) {
    Collider::Configure(reader);
    reader.Field("center", center_);
    reader.Field("radius", radius_);
    reader.Field("height", height_);
    reader.Field("direction", direction_);
    if (!(radius_ > 0)) reader.Fail("radius", "must be positive");
    if (!(height_ >= 0)) reader.Fail("height", "must not be negative");
    if (direction_ < 0 || direction_ > 2) reader.Fail("direction", "must be 0 (X), 1 (Y) or 2 (Z)");
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) {
    Vector3 s = glm::abs(scale);
    float along = s[direction_];
    // The radius follows the larger scale of the two other axes, found by wrapping round: for axis
    // 2 they are 0 and 1.
    float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    float r = radius_ * across;
    // Bullet wants the cylinder's length without the caps. Radius 0.5 and height 2 along y at
    // scale (1, 2, 1) give a total of 4 and a cylinder of 3; a negative remainder becomes 0, a
    // sphere.
    float cylinder = std::max(0.f, height_ * along - 2 * r);
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace engine
