/*
 * Steps a figure built from its template through simulated frames and checks the fire it produces
 * on its own: burst timing, muzzle flash, tracer and attack animation. The fixture keeps raw
 * pointers to the figure and its gun component, which the tests read after each step. Game time
 * moves only with world.Step, so observations are no finer than one frame and the timing limits
 * allow for that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "controls_hud/FireOnMain.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabLoader.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// The menu figure from its template, stepped at a steady frame rate.
class FireOnMainTest : public ::testing::Test {
protected:
    World world;
    GameObject* figure = nullptr;
    FireOnMain* gun = nullptr;

    FireOnMainTest() {
        Random::InitState(3);
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        world.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Null));
        figure = Instantiate("templates/props/FireOnMain", Vector3(2, 0, -1));
        gun = figure->GetComponent<FireOnMain>();
    }
    ~FireOnMainTest() override { Resources::ClearOverlays(); }

    // Game times of the shots fired over `seconds` at `fps`.
    std::vector<float> ShotTimes(float seconds, int fps) {
        std::vector<float> out;
        int shots = gun->shotsFired();
        // Rounding guards against a float product just under a whole number, which a plain cast
        // would shorten by a frame; 3 seconds at 144 fps gives 432 steps.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * fps)); ++i) {
            world.Step(1.f / static_cast<float>(fps));
            // The time is read after the step, and a frame adds at most one entry even if the
            // count rose by more.
            if (gun->shotsFired() != shots) out.push_back(Time::time());
            shots = gun->shotsFired();
        }
        return out;
    }
};

TEST_F(FireOnMainTest, FiresBurstsOfThreeShotsAFireRateApartAfterEachQuietSpell) {
    struct Case {
        int fps;
    };
    for (Case c : {Case{60}, Case{30}, Case{144}}) {
        SCOPED_TRACE(c.fps);
        world.Destroy(figure);
        world.Step(1.f / static_cast<float>(c.fps));
        figure = Instantiate("templates/props/FireOnMain", Vector3(2, 0, -1));
        // Both pointers must be taken again because the old figure was destroyed; start is read
        // afterwards, so the step above does not count towards the quiet spell.
        gun = figure->GetComponent<FireOnMain>();
        const float start = Time::time();
        const float frame = 1.f / static_cast<float>(c.fps);
        const std::vector<float> shots = ShotTimes(3.f, c.fps);
        // Six shots make two bursts, so the gap at index 3, between bursts, is sure to be tested.
        ASSERT_GE(shots.size(), 6u);
        // The quiet spell comes first, then the first shot at once.
        EXPECT_GE(shots[0] - start, gun->insettime - 1e-4f);
        EXPECT_LE(shots[0] - start, gun->insettime + 2 * frame);
        for (size_t i = 1; i < shots.size(); ++i) {
            const float gap = shots[i] - shots[i - 1];
            if (i % 3 == 0) {
                // Between bursts: another quiet spell.
                EXPECT_GE(gap, gun->insettime - 1e-4f) << "shot " << i;
            } else {
                EXPECT_GT(gap, gun->fireRate) << "shot " << i;
                // A shot can only come on a frame, so it may be up to one frame late, about 0.017
                // s at 60 fps.
                EXPECT_LE(gap, gun->fireRate + frame + 1e-4f) << "shot " << i;
            }
        }
    }
}

TEST_F(FireOnMainTest, MuzzleFlashShowsOnlyJustAfterAShot) {
    GameObject* flash = &figure->transform().Find("Body/Rifle/Muzzle/MuzzleFlash")->gameObject();
    int shown = 0, shownLate = 0;
    for (int i = 0; i < 120; ++i) {
        world.Step(1.f / 120.f);
        const float since = Time::time() - gun->lastShotTime();
        if (flash->activeSelf()) {
            ++shown;
            if (since >= FireOnMain::kFlashShare * gun->fireRate) ++shownLate;
        } else {
            // This branch also covers the frames before the first shot, so lastShotTime must
            // already read as long enough ago then.
            EXPECT_GE(since, FireOnMain::kFlashShare * gun->fireRate) << "frame " << i;
        }
    }
    EXPECT_GT(shown, 0);
    EXPECT_EQ(shownLate, 0);
}

TEST_F(FireOnMainTest, AShotSendsATracerAlongTheAimAndTriggersTheAttack) {
    auto* tracers = figure->transform().Find("Tracers")->gameObject().GetComponent<ParticleSystem>();
    auto* animator = figure->GetComponentInChildren<Animator>();
    ASSERT_NE(tracers, nullptr);
    ASSERT_NE(animator, nullptr);
    while (gun->shotsFired() == 0) world.Step(1.f / 60.f);
    ASSERT_GE(tracers->particleCount(), 1);
    // The aim runs to the target from eye height above the figure's root, not from the muzzle.
    const Vector3 eye = figure->transform().GetPosition() + Vector3(0, gun->eyeHeight, 0);
    const Vector3 aim = glm::normalize(gun->targetPos - eye);
    const ParticleSystem::Particle& newest = tracers->Particles().back();
    // One frame of flight since the shot.
    const Vector3 v = newest.velocity;
    EXPECT_NEAR(v.x, aim.x * tracers->startSpeed, 1e-3f);
    EXPECT_NEAR(v.y, aim.y * tracers->startSpeed, 1e-3f);
    EXPECT_NEAR(v.z, aim.z * tracers->startSpeed, 1e-3f);
    const Vector3 muzzle = figure->transform().Find("Body/Rifle/Muzzle")->GetPosition();
    // Emitted 3 units behind the muzzle along the aim (it has flown one frame since).
    const Vector3 from = muzzle - aim * FireOnMain::kTracerBack;
    const Vector3 flown = newest.position - from;
    // aim has unit length, so the length of this cross product is the particle's distance from the
    // line of fire, however far it has flown.
    EXPECT_NEAR(glm::length(glm::cross(flown, aim)), 0, 1e-3f);
    // The animator may already have used up the trigger within the same step, so being in the
    // state counts too.
    EXPECT_TRUE(animator->IsTriggerSet("Attack") || animator->CurrentStateName() == "Attack");
}

}  // namespace
