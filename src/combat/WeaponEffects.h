#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/physics/RaycastHit.h"

// The scene's shared impact effects of the player's shots, taken from the ObjectPool: the
// surface's impact (by the hit object's tag: "Metal" sparks, "Flesh"/"HitBox" blood in the
// profile's blood colour, anything else dust) with one of its sounds, and pooled bullet marks.
// Without an ObjectPool nothing is drawn. One per scene (`instance`, the last one woken).
class WeaponEffects : public engine::Component {
public:
    static inline engine::InstanceSlot<WeaponEffects> instance;

    int bulletMarkPool = 0;
    int defaultImpactPool = 1;
    int metalImpactPool = 2;
    // Blood colour c uses pool fleshImpactPool + c.
    int fleshImpactPool = 3;
    int bloodColors = 3;
    std::vector<engine::AudioClipPtr> defaultImpactSounds;
    std::vector<engine::AudioClipPtr> metalImpactSounds;
    std::vector<engine::AudioClipPtr> fleshImpactSounds;
    std::vector<engine::AudioClipPtr> defaultMeleeSounds;
    std::vector<engine::AudioClipPtr> metalMeleeSounds;
    std::vector<engine::AudioClipPtr> fleshMeleeSounds;

    // Fields: the pool indices above and the six sound lists (clip paths).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    // The impact at the hit point facing along the surface normal, particles restarted, its sound
    // at `volume` (0 while the sound option is off).
    void ImpactEffects(const engine::RaycastHit& hit, bool melee, float volume);
    void BulletMarks(const engine::RaycastHit& hit);

    // How many impacts of each kind were drawn, for the range and the checks.
    int fleshImpacts() const { return fleshImpacts_; }
    int otherImpacts() const { return otherImpacts_; }

private:
    int fleshImpacts_ = 0;
    int otherImpacts_ = 0;
};
