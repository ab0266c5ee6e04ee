/*
 * Supplies the level rules for a mission whose flow runs in the base class. The base Start reads
 * the level and then calls SetUpLevel here, which fills the numbers that SpawnEnemy works from.
 */
#include "match/GameControllerCopy.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "profile/GameConst.h"

REGISTER_COMPONENT(GameControllerCopy);

namespace {

constexpr int kFirstBigWaveLevel = 3;
constexpr float kHealthPerLevel = 10.f;
constexpr float kHealthOffset = 80.f;

}  // namespace

void GameControllerCopy::OnDestroy() {
    instance.Clear(this);
}

void GameControllerCopy::RegisterInstance() {
    instance.Set(this);
}

int GameControllerCopy::EnemyTotal(int level, int startCount, int maxCount) {
    // Integer division: with start 6 and maximum 26, level 5 gives 6 + 2 = 8.
    const int total = level == 1 ? startCount : startCount + level / 2;
    return std::min(total, maxCount);
}

int GameControllerCopy::WaveSize(int level) {
    return level < kFirstBigWaveLevel ? level + 1 : level / 10 + 3;
}

float GameControllerCopy::HealthForLevel(int level) {
    // Level 3 gives 30 - 80 = -50, level 8 gives 0.
    return level * kHealthPerLevel - kHealthOffset;
}

void GameControllerCopy::SetUpLevel() {
    const GameConst& rules = GameConst::GetInstance();
    enemiesCount = EnemyTotal(level, rules.enemyStartCount, rules.enemyMaxCount);
    enemyHealth = HealthForLevel(level);
    eachPerEnemy = WaveSize(level);
}
