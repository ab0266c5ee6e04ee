#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;

enum class ForceMode {
    Force = 0,           // newtons, over the next step
    Acceleration = 5,    // m/s^2 over the next step, whatever the mass
    Impulse = 1,         // N*s, at once: velocity changes by impulse / mass
    VelocityChange = 2,  // m/s, at once, whatever the mass
};

// Axes a body may not move along or turn around (world axes).
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<int>(set) & static_cast<int>(c)) == static_cast<int>(c);
}

// A simulated body. Its shape is the compound of the non-trigger colliders on its object and on
// descendants without a nearer body (meshes excepted). Its centre of mass is the object's
// origin. After each physics step a dynamic body writes its pose to its object; when code moves
// the object between steps the body is teleported there (keeping its velocity). A kinematic body
// follows its object (or MovePosition / MoveRotation) and pushes dynamic bodies on its way.
//
// useGravity, drag, angularDrag and maxAngularVelocity are read at every step. Forces and
// impulses on a body that is not in a physics world (inactive, no world) are dropped.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    bool useGravity = true;
    // Unity-style linear damping: velocity shrinks by drag * dt each step.
    float drag = 0;
    float angularDrag = 0.05f;
    // Spin is clamped to this many radians per second.
    float maxAngularVelocity = 7;

    float mass() const { return mass_; }
    // Clamped to at least 1e-4 kg.
    void SetMass(float kg);
    bool isKinematic() const { return kinematic_; }
    void SetKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints c);

    // Setting velocities has no effect on kinematic bodies; before the body is in a world they are
    // kept and applied when it joins.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second around world axes.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    Vector3 position() const;
    Quaternion rotation() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // Pushes away from `position` with `force` x (1 - distance / radius), distance taken to the
    // body's centre; nothing beyond the radius (a radius of 0 reaches everywhere at full force).
    // The push direction is taken from a point `upwardsModifier` below `position`, which lifts
    // bodies as they fly off.
    void AddExplosionForce(float force, const Vector3& position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Kinematic bodies: where the body should be at the end of the next step (pushing what is in
    // the way). A dynamic body is teleported at once, as if its object were moved.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Fields: mass, useGravity, isKinematic, drag, angularDrag, maxAngularVelocity, constraints
    // (the enum's number).
    void Configure(ConfigReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    void ApplyMassAndFlags();

    float mass_ = 1;
    bool kinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 pendingVelocity_{0, 0, 0};
    Vector3 pendingAngularVelocity_{0, 0, 0};

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> colliders_;
    Matrix4 syncedPose_{0.f};
    Vector3 preStepVelocity_{0, 0, 0};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    Vector3 movePosition_{0, 0, 0};
    Quaternion moveRotation_{1, 0, 0, 0};
    int syncedLayer_ = 0;
    size_t slot_ = static_cast<size_t>(-1);
};

}  // namespace engine
