#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class Rigidbody;

// Base of every collider. Its layer is its object's layer; its size follows the object's lossy
// scale. While its object is active and the component enabled it is part of the physics world of
// the object's World (which must have a PhysicsWorld system by then); otherwise queries and
// contacts never see it.
//
// A non-trigger collider under a Rigidbody (on the same object or a descendant, nearest body
// wins) becomes part of that body's compound shape. Every other collider is its own Bullet
// object: static when no body is above it (it follows its transform when code moves it), or a
// kinematic follower (triggers on a body, placed at the start of each step so they trail a moving
// body by one step; character controllers, placed by each Move). Meshes never join a body, and a
// collider re-parented under a body joins it only when it is next enabled.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    // Triggers report overlaps (OnTriggerEnter / OnTriggerExit) and never push anything.
    void SetTrigger(bool value);

    // The body this collider moves with; null for static geometry.
    Rigidbody* attachedRigidbody() const { return attached_; }
    // The physics world holding this collider; null while it is out of the world.
    PhysicsWorld* physicsWorld() const { return world_; }

    // Fields: isTrigger (bool).
    void Configure(ConfigReader& reader) override;

    void OnEnable() final;
    void OnDisable() final;

protected:
    // Builds the collision shape for `lossyScale` with the collider's own dimensions; null when
    // the collider has nothing to collide with (an empty mesh).
    virtual std::unique_ptr<btCollisionShape> BuildShape(const Vector3& lossyScale) = 0;
    // Offset of the shape in the object's local space (before scale).
    virtual Vector3 ShapeCenter() const { return {0, 0, 0}; }
    // Whether the collider may become part of a rigid body's compound shape.
    virtual bool CanJoinBody() const { return true; }
    // Whether it moves by code like a kinematic object even without a rigid body, staying upright
    // whatever its object's rotation (character controllers).
    virtual bool MovesByCode() const { return false; }
    // Runs `change` with the collider out of the world and puts it back (rebuilt) afterwards.
    void ApplyShapeChange(const std::function<void()>& change);

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    friend class Rigidbody;
    friend class CharacterController;

    bool isTrigger_ = false;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* attached_ = nullptr;
    // Part of attached_'s compound (else a standalone object).
    bool inCompound_ = false;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    Matrix4 syncedPose_{0.f};
    // The transform's poseVersion when the physics step last compared syncedPose_ to it (0: never).
    unsigned long long syncedVersion_ = 0;
    Vector3 shapeScale_{1, 1, 1};
    int syncedLayer_ = 0;
    size_t slot_ = static_cast<size_t>(-1);
};

}  // namespace engine
