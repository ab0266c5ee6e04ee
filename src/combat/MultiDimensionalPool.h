#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// One pool of the ObjectPool: the template its objects are made from, how many exist, the cursor
// of the next one to hand out, and the objects themselves (made up front, children of the pool's
// object while idle).
struct MultiDimensionalPool {
    // Template path relative to the assets ("templates/effects/BulletMark").
    std::string prefab;
    int poolSize = 1;
    int nextActive = 0;
    // Projectiles fired from the player's view: their colliders are to ignore the player's capsule.
    bool ignorePlayerCollision = false;
    std::vector<engine::Ref<engine::GameObject>> pooledObjs;
};
