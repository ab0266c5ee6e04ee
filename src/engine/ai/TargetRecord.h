#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Makes its object a combatant the AI can see, aim at and tell friend from foe: the player and
// every bot carry one. While registered (in the world's TargetRegistry) agents of other teams
// hunt it; unregistered (a dead player) it is ignored. It registers itself when enabled unless
// registerOnEnable is off, and leaves the registry when disabled or destroyed.
class TargetRecord : public Component {
public:
    // Side of the combatant: agents never target their own team.
    int teamId = 0;
    // The match's id of this combatant (-1: none); agents report attackers by it.
    int combatantId = -1;
    // Heights above the object's origin that agents aim at and check sight to.
    float aimHeight = 1.2f;
    float headHeight = 1.55f;
    // How much agents favour it, against 1 for an ordinary combatant: an agent that goes looking
    // for an enemy picks this one in proportion to it (0: never hunted), and among enemies in
    // sight it counts as standing sqrt(priority) times nearer.
    float priority = 1.f;
    bool registerOnEnable = true;

    void Configure(ConfigReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Register();
    void Unregister();
    bool isRegistered() const { return registered_; }
    bool IsFriendlyTo(int otherTeamId) const { return otherTeamId == teamId; }

    Vector3 Position() const;
    Vector3 AimPoint() const;
    Vector3 HeadPoint() const;
    // Smoothed velocity of the object, from how it moved over the last frames.
    Vector3 velocity() const { return velocity_; }

private:
    bool registered_ = false;
    bool tracked_ = false;
    Vector3 last_{0, 0, 0};
    Vector3 velocity_{0, 0, 0};
};

}  // namespace engine
