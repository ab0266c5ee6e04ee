/*
 * Feeds gameplay calls such as forces, velocities and mode changes into a Bullet body that exists
 * while the component is in a physics world. OnEnable joins the world found through the scene, and
 * OnDisable or the destructor leaves it. Setters store their value in the component first and then
 * push it to Bullet if there is a world, so settings made early survive until the body joins.
 * Calls that move a dynamic body also wake it, because Bullet does not integrate sleeping bodies.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/internal/PhysicsNative.h"

namespace engine {

REGISTER_COMPONENT(Rigidbody);

Rigidbody::Rigidbody() = default;

// The Bullet world keeps raw pointers to its bodies, so the body has to leave before body_ is
// freed.
Rigidbody::~Rigidbody() {
    if (world_) world_->impl().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld* w = gameObject().scene().world().GetSystem<PhysicsWorld>();
    if (!w) {
        // The component stays enabled but has no body: forces are dropped and velocities are kept
        // as pending.
        Log::Warn("rigid body on '{}' has no physics world to join (add a PhysicsWorld system first)",
                  gameObject().name);
        return;
    }
    w->impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->impl().RemoveBody(*this);
}

void Rigidbody::Configure(ConfigReader& reader) {
    reader.Field("mass", mass_);
    reader.Field("useGravity", useGravity);
    reader.Field("isKinematic", kinematic_);
    reader.Field("drag", drag);
    reader.Field("angularDrag", angularDrag);
    reader.Field("maxAngularVelocity", maxAngularVelocity);
    int c = 0;
    reader.Field("constraints", c);
    // 126 is 2+4+8+16+32+64, so the test catches bit 1, anything from 128 up and negative numbers.
    // 80 passes as 16+64, freezing rotation about X and Z.
    if (c & ~126) reader.Fail("constraints", "unknown bits (freeze flags are 2..64, all of them 126)");
    constraints_ = static_cast<RigidbodyConstraints>(c);
    // Written as a negated comparison so that NaN fails as well as zero and negatives.
    if (!(mass_ > 0)) reader.Fail("mass", "must be positive");
    if (drag < 0) reader.Fail("drag", "must not be negative");
    if (angularDrag < 0) reader.Fail("angularDrag", "must not be negative");
}

// Does nothing outside a world; the fields keep the new values until there is a body to apply them
// to.
void Rigidbody::ApplyMassAndFlags() {
    if (world_) world_->impl().ApplyBodyMode(*this);
}

void Rigidbody::SetMass(float kg) {
    mass_ = std::max(kg, 1e-4f);
    ApplyMassAndFlags();
}

void Rigidbody::SetKinematic(bool value) {
    if (value == kinematic_) return;
    kinematic_ = value;
    if (!world_) return;
    // Bullet sorts static and moving objects apart when they enter the world.
    PhysicsWorld* w = world_;
    btRigidBody* body = body_.get();
    w->impl().world.removeRigidBody(body);
    ApplyMassAndFlags();
    // The group is the bit of the layer last synced, and the mask -1 accepts each group.
    w->impl().world.addRigidBody(body, LayerBit(syncedLayer_), -1);
    // A body turning dynamic starts from rest at its present pose, with no leftover motion from
    // the time it was driven.
    if (!value) {
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
    }
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    ApplyMassAndFlags();
}

Vector3 Rigidbody::velocity() const {
    return body_ ? ToGlm(body_->getLinearVelocity()) : pendingVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    // Pending values are stored even on a kinematic body, since this test comes before the
    // kinematic one.
    if (!body_) {
        pendingVelocity_ = v;
        return;
    }
    if (kinematic_) return;
    // The linear factor works per axis, so an axis with factor 0 gets no velocity.
    body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
    body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? ToGlm(body_->getAngularVelocity()) : pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    Vector3 clamped = w;
    float len = glm::length(w);
    // Shortens the vector but keeps its axis: with a limit of 7, (0, 14, 0) is scaled by 7/14 to
    // (0, 7, 0). A negative limit counts as 0, and the len > 0 test prevents a division by zero in
    // that case.
    if (len > maxAngularVelocity && len > 0) clamped *= std::max(0.f, maxAngularVelocity) / len;
    if (!body_) {
        pendingAngularVelocity_ = clamped;
        return;
    }
    if (kinematic_) return;
    body_->setAngularVelocity(ToBt(clamped) * body_->getAngularFactor());
    body_->activate(true);
}

// In a world this reads the simulated pose, not the object's transform; the two can differ until
// they are next synced.
Vector3 Rigidbody::position() const {
    return body_ ? ToGlm(body_->getWorldTransform().getOrigin()) : gameObject().transform().GetPosition();
}

Quaternion Rigidbody::rotation() const {
    return body_ ? ToGlm(body_->getWorldTransform().getRotation()) : gameObject().transform().GetRotation();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!body_ || kinematic_) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass, so multiplying first cancels it: 3 m/s^2 on 4 kg becomes
            // 12 N, and 12/4 gives 3 again.
            body_->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(f * mass_);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    if (!body_ || kinematic_) return;
    btVector3 f = ToBt(force);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass_;
    // Bullet takes the point relative to the centre of mass in world axes, and derives the torque
    // from this arm.
    btVector3 arm = ToBt(worldPoint) - body_->getCenterOfMassPosition();
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyForce(f, arm);
    else
        body_->applyImpulse(f, arm);
    body_->activate(true);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!body_ || kinematic_) return;
    btVector3 t = ToBt(torque);
    // Acceleration and velocity change ignore the inertia: scale by it so Bullet's division undoes it.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        btMatrix3x3 invI = body_->getInvInertiaTensorWorld();
        // A zero determinant means the body cannot turn about some axis, and the matrix has no
        // inverse; the torque then goes through unscaled.
        if (invI.determinant() != 0) t = invI.inverse() * t;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyTorque(t);
    else
        body_->applyTorqueImpulse(t);
    body_->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!body_ || kinematic_) return;
    Vector3 center = ToGlm(body_->getCenterOfMassPosition());
    float distance = glm::length(center - position);
    if (radius > 0 && distance > radius) return;
    // Falls off linearly: force 100 with radius 10 at distance 4 gives 100 x 0.6 = 60, and 0 at
    // the rim. The distance is measured from the real position, not from the lowered point used
    // for the direction.
    float scale = radius > 0 ? 1.f - distance / radius : 1.f;
    Vector3 from = position - Vector3(0, upwardsModifier, 0);
    Vector3 away = center - from;
    float len = glm::length(away);
    // When the centre coincides with the push point there is no direction to normalise, so the
    // body goes straight up.
    Vector3 dir = len > 1e-6f ? away / len : Vector3(0, 1, 0);
    AddForce(dir * (force * scale), mode);
}

void Rigidbody::MovePosition(const Vector3& p) {
    if (!kinematic_) {
        // A dynamic body is teleported, like moving its object.
        gameObject().transform().SetPosition(p);
        return;
    }
    // Another call before the target is used replaces it. Position and rotation have separate
    // flags, so either can be set alone.
    movePosition_ = p;
    hasMovePosition_ = true;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (!kinematic_) {
        gameObject().transform().SetRotation(q);
        return;
    }
    moveRotation_ = q;
    hasMoveRotation_ = true;
}

void Rigidbody::Sleep() {
    if (!body_ || kinematic_) return;
    // Velocities are cleared first, or the body would resume its old motion on waking.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // False without a body, and also for a body that Bullet merely marks as ready to sleep.
    return body_ && body_->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
