#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class MeshRenderer;
}  // namespace engine
class CharacterDamage;
class FloatingText;
class HealthScript;

// The marker over a bot's or zombie's head: a side marker in its team colour (teamState), a
// health bar (hpState, its fill sliderHp) shown only while the character was hurt by the player
// in the last 1.5 s, and in a deathmatch the combatant's name.
//
// The side marker and the bar are world-space quads (unlit, no fog, so they read at any range)
// that face the camera and grow with distance, k = max(1, distance x 0.125); the name is a
// FloatingText label hanging above them. Parts not given in content are built when the marker
// wakes. The fill is health / (base + the controller's enemyHealthAdd), base 500 in zombie
// missions and 100 elsewhere. A dead character, or one whose marker is right over the camera,
// shows nothing. It reads the HealthScript or CharacterDamage of its object; without either, or
// without a main camera, it stays hidden.
class OverheadMarker : public engine::Component {
public:
    static constexpr float kDeathmatchBase = 100;
    static constexpr float kZombieMissionBase = 500;
    static constexpr float kMissionBase = 100;
    // Closer to the camera than this (metres) the marker hides.
    static constexpr float kMinViewDistance = 1.5f;

    // Height of the marker above the character's origin, metres.
    float height = 2.1f;
    engine::Color hurtColor{0.9f, 0.15f, 0.1f, 1};
    engine::Color healthyColor{0.2f, 0.85f, 0.3f, 1};
    engine::GameObject* teamState = nullptr;
    engine::GameObject* hpState = nullptr;
    engine::GameObject* sliderHp = nullptr;
    engine::GameObject* nameTag = nullptr;

    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void LateUpdate() override;

    // The per-frame rule; LateUpdate runs it.
    void CheckStateBar();
    // The bar's fill, 0..1.
    float Fill() const;
    bool Alive() const;
    bool Hurt() const;

private:
    void Build();
    void Show(engine::GameObject* part, bool visible);

    HealthScript* bot_ = nullptr;
    CharacterDamage* zombie_ = nullptr;
    engine::GameObject* root_ = nullptr;
    FloatingText* name_ = nullptr;
    engine::MeshRenderer* fillRenderer_ = nullptr;
    bool named_ = false;
};
