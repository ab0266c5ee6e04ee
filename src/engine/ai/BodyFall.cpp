/*
 * Tips an object over about its origin as a toppling pole would and holds it where it comes to
 * rest. Begin picks the direction, axis and stopping angle once; Update then integrates speed and
 * angle each frame until that angle is reached. Without Begin, Update does nothing, and a second
 * Begin starts a new fall from the rotation held at that moment.
 */
#include "engine/ai/BodyFall.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

namespace engine {

REGISTER_COMPONENT(BodyFall);

void BodyFall::Configure(ConfigReader& reader) {
    reader.Field("height", height);
    reader.Field("startAngle", startAngle);
    reader.Field("startSpeed", startSpeed);
    reader.Field("restAngle", restAngle);
    LayerMask::ReadMask(reader, "wallMask", wallMask);
    if (!(height > 0)) reader.Fail("height", "must be positive");
    if (restAngle < 0 || restAngle > 90) reader.Fail("restAngle", "must be 0..90 degrees");
}

void BodyFall::Begin(const Vector3& direction) {
    Vector3 d(direction.x, 0, direction.z);
    if (glm::length(d) < 1e-4f) d = -transform().Forward();
    // The fallback facing may itself be tilted, so it is flattened too; if nothing horizontal
    // remains, a fixed world direction avoids normalizing a zero vector.
    d.y = 0;
    if (glm::length(d) < 1e-4f) d = -math::kForward;
    d = glm::normalize(d);
    // Turning about up x d tips the body's up toward d.
    axis_ = glm::normalize(glm::cross(math::kUp, d));
    start_ = transform().GetRotation();
    angle_ = std::clamp(startAngle, 0.f, restAngle);
    speed_ = startSpeed;
    limit_ = restAngle;
    // A wall within reach stops the fall where the body meets it.
    RaycastHit hit;
    Vector3 chest = transform().GetPosition() + Vector3(0, height * 0.5f, 0);
    if (Physics::Raycast(chest, d, hit, height, wallMask, QueryTriggerInteraction::Ignore)) {
        // The body is the hypotenuse and the wall distance the opposite side: 0.9 m with a height
        // of 1.8 gives asin(0.5), a lean of 30 degrees.
        float lean = std::asin(std::clamp(hit.distance / height, 0.f, 1.f)) * math::kRad2Deg;
        limit_ = std::clamp(lean, std::min(20.f, restAngle), restAngle);
    }
    falling_ = true;
    fallen_ = false;
}

void BodyFall::Update() {
    if (!falling_) return;
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    // A pole of length L pivoting at its foot: theta'' = (3 g / 2 L) sin(theta).
    float g = -Physics::gravity().y;
    float accel = 1.5f * g / height * std::sin(angle_ * math::kDeg2Rad) * math::kRad2Deg;
    speed_ += accel * dt;
    angle_ += speed_ * dt;
    if (angle_ >= limit_) {
        angle_ = limit_;
        falling_ = false;
        fallen_ = true;
    }
    // Rebuilt from the starting rotation each time, so rounding errors never accumulate.
    transform().SetRotation(math::AngleAxis(angle_, axis_) * start_);
}

}  // namespace engine
