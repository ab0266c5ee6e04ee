#pragma once

#include "engine/core/Component.h"

class WeaponItem;

// On the deathmatch respawn panel: while the panel shows, the ad facade's rectangle banner shows
// at the top (when it exists and has loaded); it is hidden again with the panel.
class RespawnPanel : public engine::Component {
public:
    // The catalogue entry of the killer's weapon; null when unknown.
    WeaponItem* productItem = nullptr;

    void OnEnable() override;
    void OnDisable() override;
};
