/*
 * Enters a combatant in the AISystem's target registry and estimates its velocity from how far it
 * moved between frames. OnEnable starts the estimate afresh, and LateUpdate feeds it.
 */
#include "engine/ai/TargetRecord.h"

#include "engine/ai/AISystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

REGISTER_COMPONENT(TargetRecord);

void TargetRecord::Configure(ConfigReader& reader) {
    reader.Field("teamId", teamId);
    reader.Field("combatantId", combatantId);
    reader.Field("aimHeight", aimHeight);
    reader.Field("headHeight", headHeight);
    reader.Field("priority", priority);
    if (!(priority >= 0)) reader.Fail("priority", "must not be negative");
    reader.Field("registerOnEnable", registerOnEnable);
}

void TargetRecord::OnEnable() {
    // Makes the next LateUpdate merely store the position, so a move made while disabled is not
    // read as speed.
    tracked_ = false;
    velocity_ = Vector3(0);
    if (registerOnEnable) Register();
}

void TargetRecord::OnDisable() {
    Unregister();
}
void TargetRecord::OnDestroy() {
    Unregister();
}

void TargetRecord::Register() {
    AISystem::Get().targets().Register(*this);
    registered_ = true;
}

void TargetRecord::Unregister() {
    // Disabling and then destroying both lead here; the flag turns the second call into a no-op.
    if (!registered_) return;
    registered_ = false;
    if (AISystem* ai = AISystem::Find()) ai->targets().Unregister(*this);
}

void TargetRecord::LateUpdate() {
    float dt = Time::deltaTime();
    Vector3 p = Position();
    if (tracked_ && dt > 0) {
        Vector3 v = (p - last_) / dt;
        // A jump of many metres is a teleport, not speed.
        if (glm::length(v) < 30.f) velocity_ += (v - velocity_) * 0.3f;
    }
    last_ = p;
    tracked_ = true;
}

Vector3 TargetRecord::Position() const {
    return transform().GetPosition();
}
Vector3 TargetRecord::AimPoint() const {
    return Position() + Vector3(0, aimHeight, 0);
}
Vector3 TargetRecord::HeadPoint() const {
    return Position() + Vector3(0, headHeight, 0);
}

}  // namespace engine
