#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace engine {

// A dead body's fall: the object tips over about its feet (its origin) like a toppling pole,
// slowly at first and faster as it goes, until it lies on the ground or leans on a wall in the
// way, and then stays. Cheaper and steadier than a ragdoll, and the same on every run.
class BodyFall : public Component {
public:
    // Length of the body from the feet, metres (sets how fast it topples).
    float height = 1.8f;
    // Degrees it starts tilted and its initial tipping speed, degrees per second.
    float startAngle = 5.f;
    float startSpeed = 40.f;
    // Degrees from upright it comes to rest at on open ground.
    float restAngle = 88.f;
    // Layers a falling body leans against (an agent that adds this at its death gives its
    // sightMask).
    int wallMask = LayerMask::Bit(LayerTable::kDefaultLayer);

    void Configure(ConfigReader& reader) override;
    void Update() override;

    // Starts the fall toward `direction` (horizontal part used; none: backward).
    void Begin(const Vector3& direction);
    bool falling() const { return falling_; }
    bool fallen() const { return fallen_; }
    float angle() const { return angle_; }

private:
    Quaternion start_{1, 0, 0, 0};
    Vector3 axis_{1, 0, 0};
    float angle_ = 0;
    float speed_ = 0;
    float limit_ = 88.f;
    bool falling_ = false;
    bool fallen_ = false;
};

}  // namespace engine
