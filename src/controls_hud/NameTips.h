#pragma once

#include <string>

#include "combat/GameLayers.h"
#include "engine/core/Component.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}
class FPSPlayer;

// The target health label, on a HUD text: the health left of the enemy under the crosshair, as
// "HP: 57%". Every frame (unless the player is down, when the last result stays) a sphere of
// AssistedTargetingRadius is cast from the main camera along its view, without a length limit,
// against `enemyLayer`; a hit counts only when the line from the camera to the hit object is
// clear of everything but the enemy layer, `ignoreLayer` and the "LabelTransparent" layer, and
// its root carries a CharacterDamage with more than 1 hit point. The label is shown for such a
// target and hidden otherwise (and when created).
class NameTips : public engine::Component {
public:
    int enemyLayer = GameLayers::Get().enemyLabel;
    int ignoreLayer = engine::LayerTable::kIgnoreRaycastLayer;
    float AssistedTargetingRadius = 1;

    // Fields: enemyLayer, ignoreLayer (layer numbers or names), AssistedTargetingRadius.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void Update() override;

    // "HP: {0:##}%" of a percentage: rounded to a whole number, no digits when that is 0.
    static std::string FormatHp(float percent);

private:
    engine::Ref<engine::Text> label_;
    engine::Ref<FPSPlayer> player_;
};
