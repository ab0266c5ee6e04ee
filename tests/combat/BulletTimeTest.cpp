/*
 * Drives the player's slow motion frame by frame and checks the global clock, the fixed step and
 * the two sounds. A request through ActivateBulletTime() ramps the time scale down,
 * bulletTimeActive drops when the duration is over, and the scale then climbs back to 1 in the
 * frames that follow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "combat/DamageFixture.h"
#include "combat/FPSPlayer.h"
#include "engine/core/Time.h"

using namespace engine;
using combattest::CombatWorld;
using combattest::kFrame;
using combattest::Tone;

namespace {

constexpr float kEnter = 0.01f;
constexpr float kExit = 0.02f;

class BulletTime : public CombatWorld {
protected:
    BulletTime() {
        player = Make("Player")->AddComponent<FPSPlayer>();
        player->enterBulletTimeSound = Tone(kEnter, 30);
        player->exitBulletTimeSound = Tone(kExit, 30);
        Step();
    }
    FPSPlayer* player = nullptr;
};

TEST_F(BulletTime, TheTimeScaleFallsAtThreePerSecondAndTheFixedStepFollows) {
    player->ActivateBulletTime(10);
    float previous = Time::timeScale();
    for (int frame = 0; frame < 12; ++frame) {
        Step();
        // The ramp counts real frame time, not the slowed game time. From 1 down to 0.35 at 3 per
        // second takes about 0.22 s, and max() holds the expected value there.
        const float expected =
            std::max(player->bulletTimeSpeed, 1 - 3 * kFrame * static_cast<float>(frame + 1));
        EXPECT_NEAR(Time::timeScale(), expected, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(Time::fixedDeltaTime(), FPSPlayer::kNormalFixedStep * Time::timeScale(), 1e-6f);
        EXPECT_LE(Time::timeScale(), previous);
        previous = Time::timeScale();
    }
    Step(30);
    EXPECT_FLOAT_EQ(Time::timeScale(), player->bulletTimeSpeed);
    // The step shrinks with the scale, 0.02 times 0.35 being 0.007, so the number of fixed steps
    // per real second stays the same.
    EXPECT_NEAR(Time::fixedDeltaTime(), 0.02f * 0.35f, 1e-6f);
}

TEST_F(BulletTime, EndsAfterItsDurationInGameTimeAndRampsBackToOne) {
    player->ActivateBulletTime(0.9f);
    // Measured on the game clock, which runs slow here: 0.9 s of it takes more than two real
    // seconds.
    const double start = Time::timeAsDouble();
    while (player->bulletTimeActive) Step();
    const double lasted = Time::timeAsDouble() - start;
    // Checked every 0.1 s of game time.
    EXPECT_GE(lasted, 0.9);
    EXPECT_LT(lasted, 1.0 + kFrame);
    const float low = Time::timeScale();
    ASSERT_LT(low, 1.f);
    // Back up at 3 per real second.
    Step();
    EXPECT_NEAR(Time::timeScale(), std::min(1.f, low + 3 * kFrame), 1e-4f);
    Step(20);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), FPSPlayer::kNormalFixedStep);
}

TEST_F(BulletTime, EnterAndExitSoundsPlayOnceEach) {
    player->ActivateBulletTime(0.5f);
    Step();
    EXPECT_NEAR(Heard(), kEnter, 1e-5f);
    Step(10);
    EXPECT_NEAR(Heard(), kEnter, 1e-5f) << "the enter sound is not repeated";
    while (player->bulletTimeActive) Step();
    Step();
    EXPECT_NEAR(Heard(), kEnter + kExit, 1e-5f);
    Step(60);
    EXPECT_NEAR(Heard(), kEnter + kExit, 1e-5f);
}

// The end has to move to 2 s after the second request. Keeping the first one's end would stop the
// slow motion about 0.4 s after it.
TEST_F(BulletTime, ALaterLongerRequestExtendsTheSlowMotion) {
    player->ActivateBulletTime(0.5f);
    StepSeconds(0.1f);
    player->ActivateBulletTime(2);
    const double asked = Time::timeAsDouble();
    while (player->bulletTimeActive) Step();
    EXPECT_GE(Time::timeAsDouble() - asked, 2.0);
}

TEST_F(BulletTime, APausedGameKeepsItsTimeScale) {
    player->ActivateBulletTime(5);
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(BulletTime, DisallowedSlowMotionLeavesTheClockAlone) {
    player->allowBulletTime = false;
    player->ActivateBulletTime(5);
    Step(30);
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

}  // namespace
