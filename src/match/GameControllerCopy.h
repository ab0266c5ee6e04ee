#pragma once

#include "engine/core/InstanceSlot.h"
#include "match/GameControllerNormalMode.h"

// The older mission controller, kept for the scenes that still carry it. It runs a mission as
// GameControllerNormalMode does, with its own rules: soldiers only (isZombieMode is ignored),
//   enemiesCount  level 1: start, else start + level/2; at most the maximum
//   eachPerEnemy  level + 1 below level 3, else level/10 + 3
//   enemyHealth   level x 10 - 80 (early enemies lose hit points)
// a revival that does not reset crouching, and no "PassLevel_5" event. The HUD, the combat code
// and the respawn flow do not know it: it sets only its own `instance` and never attaches to
// MatchLink.
class GameControllerCopy : public GameControllerNormalMode {
public:
    static inline engine::InstanceSlot<GameControllerCopy> instance;

    // The health bonus of this variant (GameControllerNormalMode::enemyHealthAdd is unused).
    float enemyHealth = 0;

    void OnDestroy() override;

    static int EnemyTotal(int level, int startCount, int maxCount);
    static int WaveSize(int level);
    static float HealthForLevel(int level);

protected:
    void RegisterInstance() override;
    void SetUpLevel() override;
    float HealthBonus() const override { return enemyHealth; }
    bool SpawnsZombies() const override { return false; }
    bool ResetsCrouchOnRespawn() const override { return false; }
    bool SendsPassLevelEvent() const override { return false; }
};
