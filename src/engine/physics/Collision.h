#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What OnCollisionEnter receives: the pair as seen from the receiving collider.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // The other collider's rigid body; null for static geometry.
    Rigidbody* rigidbody = nullptr;
    // A contact point in world space.
    Vector3 point{0, 0, 0};
    // Contact normal, pointing from the other collider toward the receiver.
    Vector3 normal{0, 0, 0};
    // The other side's velocity minus the receiver's, both taken before the step of the contact.
    Vector3 relativeVelocity{0, 0, 0};
    // Total impulse the solver applied to the receiver in that step.
    Vector3 impulse{0, 0, 0};
};

}  // namespace engine
