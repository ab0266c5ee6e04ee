/*
 * Heals the player who touches the pack, or lets it expire after a set time. The trigger filters
 * by tag and passes the FPSPlayer to PickUpItem, which decides between use and refusal;
 * DestroyWeapon starts the separate timed removal.
 */
#include "combat/HealthPickup.h"

#include "combat/CombatHud.h"
#include "combat/CombatSound.h"
#include "combat/FPSPlayer.h"
#include "combat/GameLayers.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

using namespace engine;

REGISTER_COMPONENT(HealthPickup);

void HealthPickup::Configure(ConfigReader& r) {
    r.Field("healthToAdd", healthToAdd);
    r.Field("removeOnUse", removeOnUse);
    AudioClipLibrary::Field(r, "pickupSound", pickupSound);
    AudioClipLibrary::Field(r, "fullSound", fullSound);
    if (healthToAdd < 0) r.Fail("healthToAdd", "must not be negative");
}

void HealthPickup::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag(GameLayers::kPlayerTag)) return;
    // The collider may sit on a child of the player's body, so the search goes up the parents. A
    // null result is handled as a refusal.
    PickUpItem(other.gameObject().GetComponentInParent<FPSPlayer>());
}

void HealthPickup::PickUpItem(FPSPlayer* player) {
    const Vector3 at = transform().GetPosition();
    if (!player || player->hitPoints > player->maximumHitPoints) {
        CombatSound::PlayAt(fullSound, at, 0.75f);
        return;
    }
    if (CombatHud* hud = CombatHud::Current()) {
        hud->ShowAddHpEffect();
        // The panel shows healthToAdd itself, with any fraction cut off, not the health actually
        // gained.
        hud->ShowPickUpPanel(static_cast<int>(healthToAdd), CombatHud::PickUpHealth);
    }
    player->HealPlayer(healthToAdd);
    CombatSound::PlayAt(pickupSound, at, 0.75f);
    if (removeOnUse) engine::Destroy(&gameObject());
}

void HealthPickup::DestroyWeapon(float waitTime) {
    StartRoutine(ExpireRoutine(waitTime));
}

Routine HealthPickup::ExpireRoutine(float waitTime) {
    // Even a waitTime of 0 lasts until Time::time() has moved past the start.
    startTime = Time::time();
    while (Time::time() <= startTime + waitTime) co_await NextFrame();
    engine::Destroy(&gameObject());
}
