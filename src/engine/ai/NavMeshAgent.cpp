/*
 * Reads an agent's settings and hands the rest of its work to the NavigationSystem of its world.
 * OnEnable registers the agent there and OnDisable takes it out. Calls in between go on through
 * `system_`; while that is null they give false, zero or the object's own position, and ResetPath
 * just clears the path flag.
 */
#include "engine/ai/NavMeshAgent.h"

#include <utility>

#include "engine/ai/NavigationSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

REGISTER_COMPONENT(NavMeshAgent);

void NavMeshAgent::Configure(ConfigReader& reader) {
    reader.Field("speed", speed);
    reader.Field("angularSpeed", angularSpeed);
    reader.Field("acceleration", acceleration);
    reader.Field("stoppingDistance", stoppingDistance);
    reader.Field("radius", radius);
    reader.Field("height", height);
    reader.Field("baseOffset", baseOffset);
    reader.Field("autoBraking", autoBraking);
    reader.Field("updatePosition", updatePosition);
    reader.Field("updateRotation", updateRotation);
    reader.Field("obstacleAvoidanceType", obstacleAvoidanceType);
    reader.Field("isStopped", isStopped);
    const std::pair<const char*, float> nonNegative[] = {{"speed", speed},
                                                         {"angularSpeed", angularSpeed},
                                                         {"acceleration", acceleration},
                                                         {"stoppingDistance", stoppingDistance}};
    // Written as not (value >= 0) so that NaN, for which the comparison is false, is refused along
    // with negative numbers. The radius and height tests work the same way and refuse 0 too.
    for (const auto& [key, value] : nonNegative)
        if (!(value >= 0)) reader.Fail(key, "must not be negative");
    if (!(radius > 0)) reader.Fail("radius", "must be above 0");
    if (!(height > 0)) reader.Fail("height", "must be above 0");
    if (obstacleAvoidanceType < NoObstacleAvoidance || obstacleAvoidanceType > HighQualityObstacleAvoidance)
        reader.Fail("obstacleAvoidanceType", "must be 0 (none) to 4 (high quality)");
}

void NavMeshAgent::OnEnable() {
    NavigationSystem::Get(gameObject().scene().world()).Register(*this);
}

void NavMeshAgent::OnDisable() {
    // `system_` is null for an agent that no system holds, and there is nothing to leave then.
    if (system_) system_->Unregister(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& point) {
    return system_ && system_->SetDestination(*this, point);
}

void NavMeshAgent::ResetPath() {
    if (system_)
        system_->ResetPath(*this);
    else
        hasPath_ = false;
}

bool NavMeshAgent::Warp(const Vector3& point) {
    return system_ && system_->Warp(*this, point);
}

float NavMeshAgent::remainingDistance() {
    return system_ && hasPath_ ? system_->RemainingDistance(*this) : 0.f;
}

Vector3 NavMeshAgent::velocity() const {
    return system_ ? system_->Velocity(*this) : Vector3(0);
}
Vector3 NavMeshAgent::desiredVelocity() const {
    return system_ ? system_->DesiredVelocity(*this) : Vector3(0);
}
// Falls back to where the object stands, so a caller that moves the object to this point leaves it
// in place while there is no system.
Vector3 NavMeshAgent::nextPosition() const {
    return system_ ? system_->NextPosition(*this) : gameObject().transform().GetPosition();
}
Vector3 NavMeshAgent::steeringTarget() const {
    return system_ ? system_->SteeringTarget(*this) : gameObject().transform().GetPosition();
}

}  // namespace engine
