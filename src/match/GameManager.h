#pragma once

#include "combat/MatchLink.h"
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// The small companion of every match scene: the in-match weapon chooser and the match's kill and
// head-shot counters, which the HUD's notices raise and the results panels read. The counters
// start at 0 with each match scene. It is the combat code's kill counter (MatchLink), attached
// when created and detached when destroyed.
class GameManager : public engine::Component, public MatchLink::KillCounter {
public:
    // The one of the current match scene; null when none exists.
    static inline engine::InstanceSlot<GameManager> Instance;

    // The weapon chooser panel; optional. A MatchWeaponChooser on it refreshes when opened. Left
    // empty in content, it is the scene's object carrying a MatchWeaponChooser when it wakes.
    engine::Ref<engine::GameObject> weaponChooseInGame;
    bool isShowWeaponChoosePlane = false;
    int killEnemyNum = 0;
    int headShotNum = 0;

    // Content field: weaponChooseInGame (object path).
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    // Hides the chooser and stops the menu music (when the audio service exists).
    void OnEnable() override;
    void OnDestroy() override;

    // One more enemy killed (killEnemyNum).
    void CountKill() override { ++killEnemyNum; }

    // Opens or closes the chooser; opening or closing, the panel refreshes its weapon list.
    void ShowWeaponChooseInGame(bool isShow);
};
