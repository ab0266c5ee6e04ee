#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
struct GrenadeRequest;
struct MeleeStrike;
struct ShotRequest;
}  // namespace engine

// Wires the AI to the combat rules for the scene it lives in: bots' shots become BulletScript
// bullets (from the shot's projectile template, else defaultBullet), bots' grenades become
// BotGrenade objects credited to the thrower (the throw's projectile template, else
// BotGrenade::kDefaultTemplate), zombie blows hurt the player (or a bot) as melee, and a non-ally
// NPC leaving the NPC registry in a mission is one enemy death for the mission controller. The
// blast hook of exploding agents is left to whoever installs it.
//
// Ensure() puts one in the active scene when there is none yet; the player's and the characters'
// health components call it, so every match scene has exactly one and removing the scene removes
// it.
class CombatHooks : public engine::Component {
public:
    static constexpr const char* kDefaultBullet = "templates/bullets/BotBullet";

    std::string defaultBullet = kDefaultBullet;

    static CombatHooks* Ensure();

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

    static void Fire(const engine::ShotRequest& shot, const std::string& fallbackTemplate);
    static void Grenade(const engine::GrenadeRequest& request);
    static void Melee(const engine::MeleeStrike& strike);

private:
    int removalListener_ = 0;
};
