/*
 * Exercises the player's health: damage and its sounds, camera kick and screen flash, blocking,
 * healing, regeneration, death and revival. Tests put the player in a known state, send damage
 * through ApplyDamage, advance time where a timer is involved, and read back fields and the summed
 * sound level from Heard. The pain sound has a quiet period after it, so hits close together
 * affect each other. A second fixture adds physics and a movement controller to check that death
 * stops the body and turns the view.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "combat/DamageFixture.h"
#include "combat/FPSPlayer.h"
#include "engine/ai/FirstPersonController.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"

using namespace engine;
using combattest::CombatWorld;
using combattest::RecordingArsenal;
using combattest::RecordingHud;
using combattest::Tone;

namespace {

// Levels of the player's clips; sums stay distinguishable.
constexpr float kSmall = 0.01f;
// The levels double from one to the next, so while each clip plays at most once a sum names its
// parts: 0.10 is kBig plus kDeath, and 0.18 is kBig plus kHeartbeat.
constexpr float kBig = 0.02f;
constexpr float kDrown = 0.04f;
constexpr float kDeath = 0.08f;
constexpr float kHeartbeat = 0.16f;

// A player with a camera child and every clip set, no match controller around (free play).
class PlayerTest : public CombatWorld {
protected:
    // The camera is a child of the body, so its local rotation shows the kick alone. The closing
    // step runs after the clips are set, before a test deals its first hit.
    PlayerTest() {
        body = Make("Player");
        cameraObj = Make("Main Camera", body);
        cameraObj->tag = "MainCamera";
        cameraObj->AddComponent<Camera>();
        player = body->AddComponent<FPSPlayer>();
        player->painLittle = Tone(kSmall);
        player->painBig = Tone(kBig);
        player->painDrown = Tone(kDrown);
        player->die = Tone(kDeath);
        player->lowHealthLoop = Tone(kHeartbeat);
        Step();
    }

    // The null transform means the hit has no direction, and the false flag marks it as not melee,
    // so this helper cannot exercise blocking.
    void Hit(float damage, int attacker = 5) {
        player->ApplyDamage(damage, attacker, nullptr, false, KillType::ShotGun);
    }

    GameObject* body = nullptr;
    GameObject* cameraObj = nullptr;
    FPSPlayer* player = nullptr;
};

// A hit gives the big sound if it does more than 30 damage or leaves less than 40 health. So 45 -
// 10 = 35 is big, 41 - 1 = 40 is still small, and 100 - 31 = 69 is big because of the damage
// alone.
struct PainCase {
    float health;
    float damage;
    float heard;
};

class PainSound : public PlayerTest, public ::testing::WithParamInterface<PainCase> {};

TEST_P(PainSound, IsChosenFromTheHealthLeftAfterTheHit) {
    const PainCase c = GetParam();
    player->hitPoints = c.health;
    Hit(c.damage);
    EXPECT_NEAR(Heard(), c.heard, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PainSound,
                         ::testing::Values(PainCase{100, 10, kSmall},  // 90 left
                                           PainCase{45, 10, kBig},     // 35 left
                                           PainCase{100, 31, kBig},    // any hit above 30
                                           PainCase{100, 30, kSmall},  // 30 is not above 30
                                           PainCase{41, 1, kSmall},    // 40 left is not below 40
                                           PainCase{40.5f, 1, kBig}));

TEST_F(PlayerTest, UnderWaterThePainSoundIsTheDrowningOne) {
    // A hit of 50 would otherwise give the big pain sound, so hearing kDrown shows that holding
    // the breath takes precedence.
    player->holdingBreath = true;
    Hit(50);
    EXPECT_NEAR(Heard(), kDrown, 1e-4f);
}

TEST_F(PlayerTest, ASecondHitRightAfterAPainSoundStaysQuietUntilTheTimerPasses) {
    Hit(5);
    EXPECT_NEAR(Heard(), kSmall, 1e-4f);
    // The timer holds a point in time, not a duration: the moment until which further pain sounds
    // are held back, 0.5 to 0.75 s after the hit.
    const float quietUntil = player->gotHitTimer;
    EXPECT_GE(quietUntil - Time::time(), 0.5f);
    EXPECT_LE(quietUntil - Time::time(), 0.75f);
    // After 0.4 s even the shortest quiet period is still running; after 0.8 s in total even the
    // longest is over. The muted hit in between must not have pushed the timer out.
    StepSeconds(0.4f);
    Hit(5);
    EXPECT_NEAR(Heard(), kSmall, 1e-4f) << "only the first pain sound is heard";
    StepSeconds(0.4f);
    Hit(5);
    EXPECT_NEAR(Heard(), 2 * kSmall, 1e-4f) << "the timer has passed";
}

TEST_F(PlayerTest, GodModeIgnoresDamageAndInvulnerableFeelsItWithoutLosingHealth) {
    player->isGodMode = true;
    Hit(50);
    EXPECT_EQ(player->hitPoints, 100);
    EXPECT_NEAR(Heard(), 0, 1e-6f);

    player->isGodMode = false;
    player->invulnerable = true;
    Hit(50);
    EXPECT_EQ(player->hitPoints, 100);
    // This hit follows the god mode one with no time between them, so hearing it also shows that
    // the ignored hit did not start the quiet period.
    EXPECT_NEAR(Heard(), kBig, 1e-4f);
    EXPECT_GT(player->painFadeColor.a, player->PainColor.a - 1e-6f);
}

TEST_F(PlayerTest, PainFlashStartsFromThePainColourAndFades) {
    Hit(10);
    // The starting alpha may lie up to 0.1 above the pain colour's own, hence a range and not one
    // value. After a second it must be exactly 0, so the fade may not stop at a small remainder.
    EXPECT_GE(player->painFadeColor.a, player->PainColor.a);
    EXPECT_LE(player->painFadeColor.a, player->PainColor.a + 0.1f + 1e-6f);
    StepSeconds(1);
    EXPECT_EQ(player->painFadeColor.a, 0);
}

TEST_F(PlayerTest, AHitKicksTheCameraByAtMostFifteenPercentOfAFullKick) {
    Hit(10);
    // Quaternion(1, 0, 0, 0) puts w first and is the identity, so this is the total turn away from
    // the resting view.
    const float angle = math::Angle(cameraObj->transform().GetLocalRotation(), Quaternion(1, 0, 0, 0));
    // Each kick component is 50..100 degrees, so 15 % of it is 7.5..21 degrees of turn.
    EXPECT_GT(angle, 7.f);
    EXPECT_LT(angle, 22.f);
}

TEST_F(PlayerTest, ZoomedWithAWeaponThatDoesNotBlockTheKickIsAThird) {
    auto* arsenal = body->AddComponent<RecordingArsenal>();
    // With a kick strength of 1 a hit of 1 turns the view by a tenth of the full kick, well
    // inside the 0.15 clamp, so the factors show.
    player->painScreenKickAmt = 1;
    // Both runs must differ only in the zoom. The view is turned back to rest, the timer is
    // cleared so the first hit's quiet period does not affect the second, and the same random seed
    // makes both hits draw the same kick.
    auto kickAngle = [&](bool zoomed) {
        cameraObj->transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
        player->gotHitTimer = 0;
        arsenal->stance.zoomed = zoomed;
        Random::InitState(77);
        Hit(1);
        return math::Angle(cameraObj->transform().GetLocalRotation(), Quaternion(1, 0, 0, 0));
    };
    const float plain = kickAngle(false);
    const float zoomed = kickAngle(true);
    EXPECT_GT(plain, 3.f);
    // The tolerance is relative, 2 % of the unzoomed kick, because the kick's size depends on the
    // random draw.
    EXPECT_NEAR(zoomed, plain / 3, plain * 0.02f);
}

TEST_F(PlayerTest, ABlockFacingTheAttackerCutsTheDamageAndSkipsThePainFeedback) {
    auto* arsenal = body->AddComponent<RecordingArsenal>();
    // A defence of 0.75 lets a quarter through, so the blow of 40 below costs 10 and leaves 90.
    arsenal->stance = {.zoomIsBlock = true,
                       .blockDefenseAmt = 0.75f,
                       .blockCoverage = 0.5f,
                       .onlyBlockMelee = true,
                       .zoomed = true,
                       .fireRateElapsed = true};
    GameObject* zombie = Make("Zombie");
    // The player stands at the origin looking along +z, so this puts the attacker in front; a
    // negative z later puts it behind.
    zombie->transform().SetPosition({0, 0, 2});

    player->ApplyDamage(40, -1, &zombie->transform(), true, KillType::Melee);
    EXPECT_FLOAT_EQ(player->hitPoints, 90);
    EXPECT_EQ(arsenal->blocks, 1);
    EXPECT_NEAR(Heard(), 0, 1e-6f) << "no pain sound for a blocked blow";

    // Only melee is blocked by this weapon, and never from behind.
    player->ApplyDamage(10, -1, &zombie->transform(), false, KillType::Melee);
    // The kill type is still Melee here, so it is the false flag alone that lets the full 10
    // through.
    EXPECT_FLOAT_EQ(player->hitPoints, 80);
    zombie->transform().SetPosition({0, 0, -2});
    StepSeconds(1);
    // The melee flag is set again, so only the attacker's place behind the player can explain the
    // full damage. The block count stays at 1.
    player->ApplyDamage(10, -1, &zombie->transform(), true, KillType::Melee);
    EXPECT_FLOAT_EQ(player->hitPoints, 70);
    EXPECT_EQ(arsenal->blocks, 1);
}

struct HealCase {
    float health;
    float heal;
    float expected;
};

class Healing : public PlayerTest, public ::testing::WithParamInterface<HealCase> {};

// Less than 1 health counts as dead, which is why 0.5 stays as it is. The cap is applied even when
// nothing is added, so 210 drops to 200.
TEST_P(Healing, StopsAtTheMaximumAndNeverRaisesTheDead) {
    const HealCase c = GetParam();
    player->hitPoints = c.health;
    player->HealPlayer(c.heal);
    EXPECT_FLOAT_EQ(player->hitPoints, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Healing,
                         ::testing::Values(HealCase{180, 50, 200},  // capped at maximumHitPoints 200
                                           HealCase{150, 50, 200},  // exactly to the cap
                                           HealCase{100, 50, 150}, HealCase{0.5f, 50, 0.5f},  // dead
                                           HealCase{100, -20, 100},  // a negative amount adds nothing
                                           HealCase{210, 0, 200}));  // above the cap falls back to it

TEST_F(PlayerTest, RegenerationWaitsForTheDelayThenHealsAtItsRateUpToItsLimit) {
    player->regenerateHealth = true;
    player->hitPoints = 60;
    Hit(20);
    EXPECT_FLOAT_EQ(player->hitPoints, 40);
    StepSeconds(6.9f);
    EXPECT_FLOAT_EQ(player->hitPoints, 40) << "no healing before 7 s";
    // Together with the 6.9 s before, these waits end 8.1 s after the hit, which is 1.1 s past the
    // delay of 7 s. At 25 per second that gives 40 + 27.5 = 67.5, and the tolerance of 1.25 equals
    // 0.05 s of healing.
    StepSeconds(0.2f);
    StepSeconds(1);
    EXPECT_NEAR(player->hitPoints, 40 + 25 * 1.1f, 25 * 0.05f);
    StepSeconds(10);
    EXPECT_FLOAT_EQ(player->hitPoints, player->maxRegenHealth);
}

TEST_F(PlayerTest, ANewHitRestartsTheRegenerationDelay) {
    player->regenerateHealth = true;
    Hit(50);
    StepSeconds(5);
    // The second hit comes 5 s into the first delay. Five seconds later the first delay would be
    // over but the second is not, so health must still be 100 - 50 - 1 = 49; at 8 s after the
    // second hit healing has begun.
    Hit(1);
    StepSeconds(5);
    EXPECT_FLOAT_EQ(player->hitPoints, 49);
    StepSeconds(3);
    EXPECT_GT(player->hitPoints, 49);
}

TEST_F(PlayerTest, TheHeartbeatLoopsOnlyBetweenOneAndTenHealth) {
    player->hitPoints = 15;
    // The hit leaves 9, inside the heartbeat's range, and below 40, so the big pain sound plays
    // along with it. Healing by 5 gives 14, which must stop the loop.
    Hit(6);
    Step();
    EXPECT_NEAR(Heard(), kHeartbeat + kBig, 1e-4f);
    player->HealPlayer(5);
    Step();
    StepSeconds(8.1f);  // the pain sound has ended
    EXPECT_NEAR(Heard(), 0, 1e-6f);
}

TEST_F(PlayerTest, WithoutAMatchADeathIsFinalAtOnce) {
    // The hit of 150 leaves health well below 1, and being above 30 it also gives the big pain
    // sound, which is heard together with the death sound.
    Hit(150);
    EXPECT_LT(player->hitPoints, 1);
    EXPECT_TRUE(player->activeDie);
    EXPECT_NEAR(Heard(), kBig + kDeath, 1e-4f) << "the death sound is heard once";
}

TEST_F(PlayerTest, HealthBelowOneIgnoresDamageOrPinsItAtZero) {
    Hit(99.5f);
    ASSERT_FLOAT_EQ(player->hitPoints, 0.5f);
    EXPECT_TRUE(player->activeDie);
    Hit(10);
    // By default a hit on a dead player changes nothing. With showHpUnderZero off, the next hit
    // sets the leftover 0.5 to 0.
    EXPECT_FLOAT_EQ(player->hitPoints, 0.5f);
    player->showHpUnderZero = false;
    Hit(10);
    EXPECT_FLOAT_EQ(player->hitPoints, 0);
}

TEST_F(PlayerTest, TheHitMarkerShowsForAThirdOfASecondAndBeepsOnce) {
    GameObject* marker = Make("HitMarker");
    player->hitMarkerImage = marker;
    player->hitMarkerSound = Tone(0.3f, 1);
    auto* crosshair = Make("Crosshair")->AddComponent<Image>();
    crosshair->color = Color{0.9f, 0.9f, 0.9f, 0.8f};
    player->crosshairImages = {crosshair};
    // This only reports the hit; the marker, the crosshair colour and the beep are checked after
    // the next step.
    player->UpdateHitTime();
    Step();
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_EQ(crosshair->color, player->hitMarkerColor);
    EXPECT_NEAR(Heard(), 0.3f, 1e-4f);
    StepSeconds(0.2f);
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_NEAR(Heard(), 0.3f, 1e-4f) << "still the one beep";
    // Now 0.35 s have passed, just over the third of a second, while the check at 0.2 s was well
    // within it.
    StepSeconds(0.15f);
    EXPECT_FALSE(marker->activeSelf());
    EXPECT_EQ(crosshair->color, (Color{0.9f, 0.9f, 0.9f, 0.8f})) << "the crosshair gets its colour back";

    body->AddComponent<RecordingArsenal>()->stance.isMelee = true;
    player->UpdateHitTime();
    Step();
    EXPECT_FALSE(marker->activeSelf()) << "a knife hit shows no marker";
}

TEST_F(PlayerTest, ReviveRefillsTheRackAndRestoresOneHundredHealth) {
    auto* arsenal = body->AddComponent<RecordingArsenal>();
    Hit(150);
    // The flag is cleared by hand so that the last check can only pass if IsRevival(false) sets it
    // again.
    player->activeDie = false;
    player->IsRevival(true);
    EXPECT_FLOAT_EQ(player->hitPoints, 100);
    EXPECT_EQ(arsenal->refills, 1);
    EXPECT_EQ(arsenal->firstWeaponSelections, 1);
    player->IsRevival(false);
    EXPECT_TRUE(player->activeDie);
}

// The same player on a floor with its movement controller, to see the death freeze.
class PlayerBodyTest : public PlayerTest {
protected:
    // The base fixture's player is in this world too, but without a movement controller; these
    // tests use the second player, p. The floor is 1 m thick and centred at -0.5, so its top is at
    // height 0, and ten steps let the body come to rest on it.
    PlayerBodyTest() {
        world.AddSystem(std::make_unique<PhysicsWorld>());
        GameObject* floor = Make("Floor");
        floor->transform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
        GameObject* b = Make("Body");
        b->AddComponent<CharacterController>();
        GameObject* cam = Make("Eye", b);
        cam->AddComponent<FirstPersonLook>();
        fpc = b->AddComponent<FirstPersonController>();
        p = b->AddComponent<FPSPlayer>();
        Step(10);
    }
    FirstPersonController* fpc = nullptr;
    FPSPlayer* p = nullptr;
};

TEST_F(PlayerBodyTest, DeathFreezesTheBodyAndReviveLetsItGo) {
    FirstPersonInput walk;
    walk.moveY = 1;
    walk.sprint = true;
    fpc->SetInput(walk);
    Step(30);
    // The body must really be walking first, or standing still after death would prove nothing.
    ASSERT_TRUE(fpc->isMoving());
    p->ApplyDamage(500, -1, nullptr, false, KillType::Grenda);
    EXPECT_TRUE(fpc->movementFrozen());
    EXPECT_TRUE(fpc->rotationFrozen());
    EXPECT_FALSE(fpc->sprintActive());
    const Vector3 at = fpc->transform().GetPosition();
    // The walk is requested again after death, to show that the freeze also holds against new
    // input and not just against what was there before.
    fpc->SetInput(walk);
    Step(30);
    EXPECT_LT(glm::length(fpc->transform().GetPosition() - at), 1e-3f);

    p->IsRevival(true);
    EXPECT_FALSE(fpc->movementFrozen());
    EXPECT_FALSE(fpc->rotationFrozen());
}

TEST_F(PlayerBodyTest, DieStopsSlowMotionAndDropsTheMovementInput) {
    p->ActivateBulletTime(5);
    FirstPersonInput walk;
    walk.moveY = 1;
    fpc->SetInput(walk);
    // Die is called directly, without damage. The body may still coast up to 0.2 m, a looser limit
    // than the millimetre allowed after a deadly hit.
    p->Die();
    EXPECT_TRUE(p->activeDie);
    EXPECT_FALSE(p->bulletTimeActive);
    const Vector3 at = fpc->transform().GetPosition();
    Step(30);
    EXPECT_LT(glm::length(fpc->transform().GetPosition() - at), 0.2f) << "the walk it was given is dropped";
}

TEST_F(PlayerBodyTest, AfterDeathTheViewTurnsToTheKillerAndKeepsItsPitch) {
    GameObject* killer = Make("Killer");
    killer->transform().SetPosition({10, 0, 0});
    p->ApplyDamage(500, -1, nullptr, false, KillType::Grenda);
    // Without a match a deadly hit sets activeDie at once, so it is cleared here before the look
    // at the killer is switched on.
    p->activeDie = false;
    p->deathLook = true;
    p->deathLookObj = killer;
    Step(2);
    FirstPersonLook* look = fpc->look();
    // Yaw is measured from +z towards +x, so a killer on the +x axis is at 90 degrees.
    EXPECT_NEAR(look->yaw(), 90, 0.5f);
    killer->transform().SetPosition({0, 0, -10});
    Step(2);
    // Straight behind can come out as 180 or -180, so the sign is ignored.
    EXPECT_NEAR(std::fabs(look->yaw()), 180, 0.5f);
    Destroy(killer);
    Step(2);
    EXPECT_NEAR(std::fabs(look->yaw()), 180, 0.5f) << "a killer gone leaves the view where it was";
}

}  // namespace
