/*
 * Takes a collider into the physics world when its component is enabled and out again when it is
 * disabled or destroyed, and runs shape changes between a removal and a re-adding.
 */
#include "engine/physics/Collider.h"

#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/internal/PhysicsNative.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->impl().RemoveCollider(*this);
}

void Collider::OnEnable() {
    PhysicsWorld* w = gameObject().scene().world().GetSystem<PhysicsWorld>();
    if (!w) {
        Log::Warn("collider on '{}' has no physics world to join (add a PhysicsWorld system first)",
                  gameObject().name);
        return;
    }
    w->impl().AddCollider(*this);
}

void Collider::OnDisable() {
    if (world_) world_->impl().RemoveCollider(*this);
}

void Collider::SetTrigger(bool value) {
    if (value == isTrigger_) return;
    ApplyShapeChange([&] { isTrigger_ = value; });
}

void Collider::ApplyShapeChange(const std::function<void()>& change) {
    // Copied before the removal, because world_ is null while the collider is outside the world.
    PhysicsWorld* w = world_;
    if (w) w->impl().RemoveCollider(*this);
    change();
    // A collider that was in no world just gets the change.
    if (w && PhysicsWorld::Impl::WantsWorld(*this)) w->impl().AddCollider(*this);
}

void Collider::Configure(ConfigReader& reader) {
    reader.Field("isTrigger", isTrigger_);
}

}  // namespace engine
