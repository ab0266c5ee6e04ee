#include <gtest/gtest.h>

#include <string>

#include "SoldierAIMatch.h"

using namespace engine;

namespace {

// A 90 s team match on the arena: the idle player and three bots against four bots.
TEST(SoldierAIMatch, BotsFightMoveAndStayOnTheMesh) {
    World world;
    aimatch::BotMatch match(world, 7, true, 2024);
    match.Run(90.f);
    double now = Time::timeAsDouble();
    EXPECT_GE(match.botKills, 12) << "shots " << match.shots << ", hits " << match.hits;
    EXPECT_GT(match.hits * 10, match.shots) << "more than one shot in ten finds its mark";
    int lives = 0;
    for (const AgentStats& s : match.ai().agentStats()) {
        ++lives;
        if (s.Lifetime(now) >= 10) {
            EXPECT_GE(s.travelled, 5.f) << s.name << " lived " << s.Lifetime(now) << " s";
        }
        EXPECT_EQ(s.offMeshEvents, 0) << s.name;
        EXPECT_FALSE(s.fellBelowFloor) << s.name;
    }
    EXPECT_GT(lives, 7) << "the dead came back";
}

}  // namespace
