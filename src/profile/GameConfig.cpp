/*
 * Computes mission payouts and the level-open test; both payouts ask GameConst whether the chosen
 * level is new, so they depend on the player's map choice as well as on the argument.
 */
#include "profile/GameConfig.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "profile/GameConst.h"

namespace {

int Saturate(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// A replayed level pays this flat amount; it is not eachLevelGoldReward, even though both are 500.
constexpr int kReplayGoldReward = 500;
constexpr int kGoldPerLevel = 50;
constexpr int kTicketLevelStep = 5;

}  // namespace

int GameConfig::EachLevelGoldReward(int level) {
    if (!GameConst::GetInstance().IsNewLevel()) return kReplayGoldReward;
    return Saturate(eachLevelGoldReward + int64_t{kGoldPerLevel} * level);
}

int GameConfig::EachLevelTicketsReward(int level) {
    // Widened before the addition, so INT_MAX cannot overflow. Level 4 gives 5 and pays 5 / 5 + 1
    // = 2 tickets.
    const int64_t shown = int64_t{level} + 1;
    if (!GameConst::GetInstance().IsNewLevel() || shown % kTicketLevelStep != 0) return 0;
    return Saturate(shown / kTicketLevelStep + eachLevelTicketsReward);
}

bool GameConfig::IsMissionLevelOpen(int progress, int level) {
    return std::min(progress, eachMapLevelCount - 1) >= level;
}
