#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// What the match controllers do to the bodies of the combatants: the only calls they make on the
// combat and AI components. The controllers own the rules (who, where, when, how much); this
// does the work on the components. The game's own implementation is SceneMatchBodies; a test may
// hand a controller a fixture of its own before the match starts.
class MatchBodies {
public:
    virtual ~MatchBodies() = default;

    // A new, active bot or enemy body from the template `model` at this pose; null when the
    // template cannot be made.
    virtual engine::GameObject* CreateBody(const std::string& model, const engine::Vector3& position,
                                           const engine::Quaternion& rotation) = 0;
    // Hit points added to a soldier's health (deathmatch bots, mission soldiers).
    virtual void AddBotHealth(engine::GameObject& body, float hitPoints) = 0;
    // Hit points added to a zombie's health; its full health becomes the raised value.
    virtual void AddZombieHealth(engine::GameObject& body, float hitPoints) = 0;
    // The combatant id the bot's gun credits its kills to.
    virtual void SetShooterId(engine::GameObject& body, int id) = 0;
    // The waypoint group a zombie follows until it notices the player (points in order); a
    // zombie whose path following does not use waypoints keeps its own behaviour.
    virtual void GiveWaypoints(engine::GameObject& body, const std::vector<engine::Transform*>& group) = 0;

    // The player's body: `player` is the object of the player's component.
    virtual void MovePlayer(engine::GameObject& player, const engine::Vector3& feet) = 0;
    virtual void SetPlayerLook(engine::GameObject& player, const engine::Quaternion& rotation) = 0;
    // After a revival the bots see the player as a target again.
    virtual void RegisterPlayerAsTarget(engine::GameObject& player) = 0;
    virtual void SetPlayerGodMode(engine::GameObject& player, bool on) = 0;
    virtual void StartPlayerBulletTime(engine::GameObject& player, float seconds) = 0;
    // The player died and got no revival (the mission is lost).
    virtual bool PlayerDiedForGood(const engine::GameObject& player) const = 0;
};
