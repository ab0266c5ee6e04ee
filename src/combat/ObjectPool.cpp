/*
 * Builds fixed sets of inactive objects from templates and lends them out in rotation. Configure
 * reads the list of pools, Awake fills them, and SpawnPooledObj and RecyclePooledObj switch
 * objects on and off instead of creating and destroying them. An object's place in its pool never
 * changes; only the cursor moves, so recycling does not affect who is next.
 */
#include "combat/ObjectPool.h"

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"

REGISTER_COMPONENT(ObjectPool);

void ObjectPool::Configure(engine::ConfigReader& reader) {
    if (!reader.Has("objRegistry")) return;
    // A configured list replaces the earlier one instead of adding to it, since an entry's
    // position is the index callers use.
    objRegistry.clear();
    for (engine::JsonReader& entry : reader.Objects("objRegistry", "prefab")) {
        MultiDimensionalPool pool;
        entry.Comment();
        entry.Required("prefab", pool.prefab);
        // The lower bound of 1 gives each configured pool at least one object to rotate through.
        entry.Field("poolSize", pool.poolSize, 1, std::numeric_limits<int>::max());
        entry.Field("ignorePlayerCollision", pool.ignorePlayerCollision);
        entry.Finish();
        // A missing or unparsable template is named now rather than at the first shot.
        try {
            // The result is dropped; the load serves only to bring out a content error while the
            // entry can still be named.
            engine::Resources::LoadJson(pool.prefab);
        } catch (const engine::ContentError& e) {
            entry.Fail("prefab", e.what());
        }
        objRegistry.push_back(std::move(pool));
    }
}

void ObjectPool::Awake() {
    if (instance && instance != this)
        engine::Log::Warn("a second ObjectPool on '{}' replaces the one on '{}'", gameObject().name,
                          instance->gameObject().name);
    // The latest pool to wake becomes the shared one, even when another was set.
    instance.Set(this);
    for (MultiDimensionalPool& pool : objRegistry) {
        pool.nextActive = 0;
        pool.pooledObjs.clear();
        for (int i = 0; i < pool.poolSize; ++i) pool.pooledObjs.emplace_back(MakePooledObj(pool));
    }
}

void ObjectPool::OnDestroy() {
    instance.Clear(this);
}

engine::GameObject* ObjectPool::MakePooledObj(const MultiDimensionalPool& pool) {
    // Built inactive, so nothing of it (sounds, particles) runs before its first spawn.
    nlohmann::json tmpl = engine::Resources::LoadJson(pool.prefab);
    // Changes this local copy of the template, overriding whatever active state it specifies.
    tmpl["active"] = false;
    return engine::PrefabLoader::Instantiate(tmpl, pool.prefab, gameObject().scene(), &transform(), nullptr,
                                             nullptr);
}

// Logs the failure under the caller's name given in `operation`, so callers only have to return.
bool ObjectPool::ValidIndex(int objRegIndex, const char* operation) const {
    if (objRegIndex >= 0 && objRegIndex < PoolCount()) return true;
    engine::Log::Error("{}: there is no pool {} (the pool on '{}' has {})", operation, objRegIndex,
                       gameObject().name, PoolCount());
    return false;
}

engine::GameObject* ObjectPool::SpawnPooledObj(int objRegIndex, const engine::Vector3& spawnPosition,
                                               const engine::Quaternion& spawnRotation) {
    if (!ValidIndex(objRegIndex, "SpawnPooledObj")) return nullptr;
    MultiDimensionalPool& pool = objRegistry[static_cast<size_t>(objRegIndex)];
    if (pool.pooledObjs.empty()) return nullptr;
    // The cursor is a public field, so a value set from outside is brought back into range before
    // it is used as an index.
    if (pool.nextActive < 0 || pool.nextActive >= static_cast<int>(pool.pooledObjs.size()))
        pool.nextActive = 0;
    auto& slot = pool.pooledObjs[static_cast<size_t>(pool.nextActive)];
    // The reference is empty when the object was destroyed while out; the replacement takes over
    // the same place.
    if (!slot) slot = MakePooledObj(pool);
    engine::GameObject* obj = slot.Get();
    // In a pool of 12 the cursor goes from 11 back to 0. It moves before the object is activated,
    // so a spawn from the same pool during activation gets the next object.
    pool.nextActive = (pool.nextActive + 1) % static_cast<int>(pool.pooledObjs.size());

    // Taking back one still in use: off first, so it starts over when switched on.
    if (obj->activeSelf()) obj->SetActive(false);
    // An object may have been moved under another parent while in use. Its local pose need not be
    // converted, as the world pose is set next.
    if (obj->transform().GetParent() != &transform()) obj->transform().SetParent(&transform(), false);
    obj->transform().SetPositionAndRotation(spawnPosition, spawnRotation);
    // Activated last, so components that react to being enabled find the parent and pose already
    // in place.
    obj->SetActive(true);
    return obj;
}

void ObjectPool::RecyclePooledObj(int objRegIndex, engine::GameObject* obj) {
    if (!obj || !ValidIndex(objRegIndex, "RecyclePooledObj")) return;
    MultiDimensionalPool& pool = objRegistry[static_cast<size_t>(objRegIndex)];
    for (auto& ref : pool.pooledObjs) {
        // The search goes by identity, and an object from another pool falls through to the
        // warning untouched.
        if (ref.Get() != obj) continue;
        obj->transform().SetParent(&transform(), true);
        obj->SetActive(false);
        return;
    }
    engine::Log::Warn("RecyclePooledObj: '{}' is not an object of pool {} ({})", obj->name, objRegIndex,
                      pool.prefab);
}
