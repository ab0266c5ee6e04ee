#pragma once

#include "combat/TimedPickup.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

class FPSPlayer;

// A health pack: the player walking into its trigger is healed by healToAdd (up to his maximum)
// while his health is not above the maximum, and the pack goes away (removeOnUse); otherwise
// only the full sound plays and it stays.
class HealthPickup : public engine::Component, public TimedPickup {
public:
    float healthToAdd = 100;
    bool removeOnUse = true;
    engine::AudioClipPtr pickupSound;
    engine::AudioClipPtr fullSound;
    float startTime = 0;

    void Configure(engine::ConfigReader& reader) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void PickUpItem(FPSPlayer* player);
    void DestroyWeapon(float waitTime) override;

private:
    engine::Routine ExpireRoutine(float waitTime);
};
