/*
 * Turns a weapon's ray hit into pooled impact effects and bullet marks. The hit object's tag picks
 * a pool index and a sound list together, and the effect that the ObjectPool returns is then
 * restarted in place with a random clip from that list. Callers reach the component through the
 * shared slot that Awake fills and OnDestroy clears, so both effect methods depend on the scene
 * having woken one.
 */
#include "combat/WeaponEffects.h"

#include <algorithm>

#include "combat/GameLayers.h"
#include "combat/ObjectPool.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "frontend/services/AudioManager.h"
#include "profile/ArchiveData.h"

REGISTER_COMPONENT(WeaponEffects);

using namespace engine;

void WeaponEffects::Configure(ConfigReader& r) {
    r.Field("bulletMarkPool", bulletMarkPool);
    r.Field("defaultImpactPool", defaultImpactPool);
    r.Field("metalImpactPool", metalImpactPool);
    r.Field("fleshImpactPool", fleshImpactPool);
    r.Field("bloodColors", bloodColors);
    AudioClipLibrary::Field(r, "defaultImpactSounds", defaultImpactSounds);
    AudioClipLibrary::Field(r, "metalImpactSounds", metalImpactSounds);
    AudioClipLibrary::Field(r, "fleshImpactSounds", fleshImpactSounds);
    AudioClipLibrary::Field(r, "defaultMeleeSounds", defaultMeleeSounds);
    AudioClipLibrary::Field(r, "metalMeleeSounds", metalMeleeSounds);
    AudioClipLibrary::Field(r, "fleshMeleeSounds", fleshMeleeSounds);
}

void WeaponEffects::Awake() {
    instance.Set(this);
}

void WeaponEffects::OnDestroy() {
    instance.Clear(this);
}

void WeaponEffects::ImpactEffects(const RaycastHit& hit, bool melee, float volume) {
    ObjectPool* pool = ObjectPool::instance;
    if (!pool || !hit.gameObject) return;
    const GameObject& obj = *hit.gameObject;
    int index = defaultImpactPool;
    const std::vector<AudioClipPtr>* sounds = melee ? &defaultMeleeSounds : &defaultImpactSounds;
    if (obj.CompareTag(GameLayers::kMetalTag)) {
        index = metalImpactPool;
        sounds = melee ? &metalMeleeSounds : &metalImpactSounds;
    } else if (obj.CompareTag(GameLayers::kFleshTag) || obj.CompareTag(GameLayers::kHitBoxTag)) {
        // The clamp keeps a stored colour inside the blood pools: with the defaults, colour 5
        // becomes 2 and uses pool 5. The inner max keeps the upper bound from falling below 0,
        // which std::clamp does not allow.
        index = fleshImpactPool +
                std::clamp(ArchiveData::GetInstance().GetBloodColor(), 0, std::max(0, bloodColors - 1));
        sounds = melee ? &fleshMeleeSounds : &fleshImpactSounds;
        ++fleshImpacts_;
    } else {
        ++otherImpacts_;
    }
    // A hit with a zero normal gives no direction to face, so up stands in for it.
    const Vector3 normal = glm::length(hit.normal) > 1e-5f ? hit.normal : math::kUp;
    GameObject* fx = pool->SpawnPooledObj(index, hit.point, math::LookRotation(normal));
    if (!fx) return;
    for (ParticleSystem* ps : fx->GetComponentsInChildren<ParticleSystem>()) {
        // A pooled effect may still be playing from its last use, so it is stopped before it is
        // played again.
        ps->Stop(true);
        ps->Play();
    }
    if (auto* src = fx->GetComponent<AudioSource>()) {
        const bool soundOn = !AudioManager::instance || AudioManager::instance->isSoundVolumeOn();
        src->Stop();
        // With an empty list the source keeps the clip it already has.
        if (!sounds->empty())
            src->clip = (*sounds)[static_cast<size_t>(Random::Range(0, static_cast<int>(sounds->size())))];
        src->volume = soundOn ? volume : 0.f;
        src->Play();
    }
}

void WeaponEffects::BulletMarks(const RaycastHit& hit) {
    ObjectPool* pool = ObjectPool::instance;
    if (!pool) return;
    // The mark looks into the surface, opposite to the impact effect, which looks out of it.
    const Vector3 normal = glm::length(hit.normal) > 1e-5f ? hit.normal : math::kUp;
    // A hair off the surface so the mark does not flicker into it.
    pool->SpawnPooledObj(bulletMarkPool, hit.point + normal * 0.005f, math::LookRotation(-normal));
}
