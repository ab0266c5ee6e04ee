#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One hit of a query. The pointers are valid until the end of the frame in which the query ran.
struct RaycastHit {
    Collider* collider = nullptr;
    // The collider's own object.
    GameObject* gameObject = nullptr;
    // The attached rigid body's transform when there is one, else the collider's.
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{0, 0, 0};
    // Surface normal at the hit, facing the query.
    Vector3 normal{0, 0, 0};
    // Along the query direction from its origin (for sweeps: how far the shape travelled).
    float distance = 0;
};

}  // namespace engine
