#pragma once

#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}

// Spins a pickup model on the spot: kSettleSeconds after it is created its rigid body (if any)
// is frozen in everything but vertical movement, so a dropped weapon still falls to the ground,
// and from then on the object turns about the vertical axis at `speed` degrees per second.
class RotateWeapon : public engine::Component {
public:
    static constexpr float kSettleSeconds = 0.1f;

    float speed = 90;

    // Fields: speed.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void Update() override;

    bool spinning() const { return spinning_; }

private:
    engine::Rigidbody* body_ = nullptr;
    float created_ = 0;
    float spinTime_ = 0;
    float baseYaw_ = 0;
    bool spinning_ = false;
};
