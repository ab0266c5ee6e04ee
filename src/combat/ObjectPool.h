#pragma once

#include <vector>

#include "combat/MultiDimensionalPool.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Math.h"

// The shared pool of short-lived objects (effects, bullet marks, floating numbers, projectiles),
// so nothing is created per shot. The pool list comes from content:
//   { "type": "ObjectPool", "objRegistry": [ { "prefab": "templates/effects/Tracer",
//     "poolSize": 12, "ignorePlayerCollision": false }, ... ] }
// and the index of an entry is the number game code and templates use (see
// assets/templates/README.md for the table).
//
// Every object of every pool is built in Awake, inactive, as a child of the pool's object; its
// components wake on its first spawn. Spawning hands out the objects of a pool in turn, so when
// more are wanted than the pool holds the oldest is taken back even if still in use: it is
// switched off and on again, so it starts over as if new. An object that was destroyed while out
// is replaced by a fresh one when its turn comes.
class ObjectPool : public engine::Component {
public:
    // The pool of the current scene; null before its Awake and after it is destroyed.
    static inline engine::InstanceSlot<ObjectPool> instance;

    std::vector<MultiDimensionalPool> objRegistry;

    // Fields: objRegistry (list of {prefab, poolSize (>= 1), ignorePlayerCollision}).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    // Object `nextActive` of pool `objRegIndex`, back under the pool, placed at the pose (world)
    // and activated; the cursor moves on, wrapping after the last object. Null (and an error in
    // the log) for an index outside the list.
    engine::GameObject* SpawnPooledObj(int objRegIndex, const engine::Vector3& spawnPosition,
                                       const engine::Quaternion& spawnRotation);
    // Parents `obj` back under the pool (keeping its world pose) and deactivates it. Objects that
    // are not part of pool `objRegIndex` are left alone (with a warning).
    void RecyclePooledObj(int objRegIndex, engine::GameObject* obj);

    int PoolCount() const { return static_cast<int>(objRegistry.size()); }

private:
    engine::GameObject* MakePooledObj(const MultiDimensionalPool& pool);
    bool ValidIndex(int objRegIndex, const char* operation) const;
};
