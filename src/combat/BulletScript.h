#pragma once

#include <string>

#include "combat/KillType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
class FPSPlayer;
class HitBox;

// A bot's bullet: flies along its forward axis at `speed`, ray-testing each frame's step, and
// at the end of the frame it hit something deals its damage:
//   - the player (an FPSPlayer on the hit object or a parent): nothing from a team-mate in a
//     team match; otherwise the damage scaled by `level` (below 3: a fifth, below 6: a third,
//     below 10: half, else all) and, in a deathmatch, "On_DamageEffect_Changed" with the
//     arguments (engine::Transform* shooter's body, bool isAdd = true), for the damage arrow;
//   - a bot's HitBox: the full damage unless the bot is a friend of the shooter.
// Then it stops and is destroyed timeToDestroyAfterHitting seconds later. The shooter's own
// colliders are never hit; a bullet that flew `range` metres without a hit is destroyed.
class BulletScript : public engine::Component {
public:
    float damage = 10;
    // Combatant id of the shooting bot.
    int bulletId = -1;
    KillType killType = KillType::ShotGun;
    int level = 1;
    float timeToDestroyAfterHitting = 0.05f;
    // Metres per second.
    float speed = 250;
    float range = 300;
    // Layers the bullet hits (all but "ignore ray casts" by default).
    int hitMask = ~(1 << 2);
    // The body that fired it (its colliders are not hit).
    engine::Ref<engine::GameObject> shooter;

    // The damage a hit on the player takes at bullet level `level`.
    static float ScaledForLevel(float damage, int level);
    // Makes a bullet from the template at `templatePath`, at `origin` flying along `direction`
    // for `shooterId`. Null (with an error logged) when the template has no BulletScript.
    static BulletScript* Fire(const std::string& templatePath, int shooterId, engine::GameObject* shooterBody,
                              const engine::Vector3& origin, const engine::Vector3& direction);

    void Configure(engine::ConfigReader& reader) override;
    void Update() override;
    void LateUpdate() override;

    bool hasHit() const { return hit_; }
    float travelled() const { return travelled_; }

private:
    void HitPlayer(FPSPlayer& player);
    void HitBot(HitBox& box);

    bool hit_ = false;
    engine::Ref<engine::GameObject> hitObject_;
    float travelled_ = 0;
};
