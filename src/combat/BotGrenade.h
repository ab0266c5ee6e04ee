#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Rigidbody;
}

// A grenade a bot threw: it flies on its rigid body and, `fuseTime` seconds after it became
// active, leaves a BotExplosion (template `explosion`) where it lies, credited to the thrower,
// and is removed. Touching world geometry (layer 0) halves its speed, so it settles near where
// it lands instead of skating away.
class BotGrenade : public engine::Component {
public:
    static constexpr const char* kDefaultTemplate = "templates/bullets/BotGrenade";

    float fuseTime = 2.5f;
    std::string explosion = "templates/bullets/BotGrenadeExplosion";
    // The thrower's combatant id, carried into the blast.
    int targetId = -1;

    // Fields: fuseTime, explosion.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Creates the grenade of template `path` at `origin` flying at `velocity` for thrower `id`.
    static engine::GameObject* Throw(const std::string& path, int id, const engine::Vector3& origin,
                                     const engine::Vector3& velocity);

private:
    engine::Rigidbody* body_ = nullptr;
    float startTime_ = 0;
    bool exploded_ = false;
};
