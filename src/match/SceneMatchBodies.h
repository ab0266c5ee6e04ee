#pragma once

#include "match/MatchBodies.h"

// The match controllers' calls carried out on the game's own components: bodies are made from
// their templates; health goes to the bot's HealthScript or the zombie's CharacterDamage, the
// shooter id and the waypoints to its AI; the player's body moves through its
// FirstPersonController (or its transform), its view through FirstPersonLook, and god mode,
// bullet time and the final death are FPSPlayer's. A body without the component a call needs
// is left as it is.
class SceneMatchBodies : public MatchBodies {
public:
    engine::GameObject* CreateBody(const std::string& model, const engine::Vector3& position,
                                   const engine::Quaternion& rotation) override;
    void AddBotHealth(engine::GameObject& body, float hitPoints) override;
    void AddZombieHealth(engine::GameObject& body, float hitPoints) override;
    void SetShooterId(engine::GameObject& body, int id) override;
    void GiveWaypoints(engine::GameObject& body, const std::vector<engine::Transform*>& group) override;
    void MovePlayer(engine::GameObject& player, const engine::Vector3& feet) override;
    void SetPlayerLook(engine::GameObject& player, const engine::Quaternion& rotation) override;
    void RegisterPlayerAsTarget(engine::GameObject& player) override;
    void SetPlayerGodMode(engine::GameObject& player, bool on) override;
    void StartPlayerBulletTime(engine::GameObject& player, float seconds) override;
    bool PlayerDiedForGood(const engine::GameObject& player) const override;
};
