#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class AIAgent;
class GameObject;
class TargetRecord;

// A bot asks for one bullet: the game creates it (its damage, level and kill type are game
// data) at `origin` flying along `direction`.
struct ShotRequest {
    // The combatant id the bullet is credited to.
    int shooterId = -1;
    GameObject* shooter = nullptr;
    Vector3 origin{0, 0, 0};
    // Unit length; aim error and the gun's spread are already in it.
    Vector3 direction{0, 0, 1};
    float range = 0;
    // Who it was aimed at; may be null.
    TargetRecord* target = nullptr;
    // The gun's projectile setting, for the game to pick the bullet template.
    std::string projectile;
};

// A bot throws a grenade: the game creates it at `origin` with `velocity`.
struct GrenadeRequest {
    int throwerId = -1;
    GameObject* thrower = nullptr;
    Vector3 origin{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    // Where the throw was meant to land.
    Vector3 targetPoint{0, 0, 0};
    std::string projectile;
};

// A melee attacker's blow landed on `target`: the game deals `damage`.
struct MeleeStrike {
    AIAgent* attacker = nullptr;
    TargetRecord* target = nullptr;
    float damage = 0;
};

// An exploding agent reached its target: the game sets off the blast.
struct BlastRequest {
    AIAgent* agent = nullptr;
    TargetRecord* target = nullptr;
    Vector3 position{0, 0, 0};
};

// What the AI cannot do itself: the game sets these once per match. A request without its
// hook is dropped (the agent goes on as if it had happened, except that a grenade is not used
// up).
struct AIHooks {
    std::function<void(const ShotRequest&)> fire;
    std::function<void(const GrenadeRequest&)> grenade;
    std::function<void(const MeleeStrike&)> melee;
    std::function<void(const BlastRequest&)> blast;
};

}  // namespace engine
