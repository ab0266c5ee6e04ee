/*
 * Moves a first-person player through a small physics world and checks positions, speeds and view
 * angles against worked-out numbers. The fixture builds floor, body and camera for each test; Run
 * and Press hand input to the controller and step the world, and Feet, ViewPitch and ViewYaw read
 * the outcome. The controller on the body handles walking, jumping and crouching, while the look
 * component on the camera handles pitch, recoil and zoom. Input has to be set before each step,
 * which is why tests go through Run rather than stepping the world themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ai/FirstPersonController.h"
#include "engine/ai/FirstPersonLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr float kSkin = 0.02f;
constexpr int kPlayerLayer = 11;

// A floor with its top at y = 0 and a player standing on it at the origin, facing +Z, with its
// camera as a child.
class Player : public ::testing::Test {
protected:
    Player() {
        // Time settings are static and outlive a test, so both are set here to keep one test's
        // pause or step length out of the next.
        Time::SetFixedDeltaTime(kFrame);
        Time::SetTimeScale(1);
        world.AddSystem(std::make_unique<PhysicsWorld>());
        Box({0, -0.5f, 0}, {100, 1, 100});
        GameObject* body = world.ActiveScene().CreateGameObject("player");
        body->SetLayer(kPlayerLayer);
        cc = body->AddComponent<CharacterController>();
        cc->SetRadius(0.4f);
        cc->stepOffset = 0.35f;
        cc->skinWidth = kSkin;
        GameObject* cam = world.ActiveScene().CreateGameObject("camera", &body->transform());
        camera = cam->AddComponent<Camera>();
        look = cam->AddComponent<FirstPersonLook>();
        // With a sensitivity of 1 a look input of 10 turns the view by 10 degrees, so tests can
        // give angles directly.
        look->sensitivity = 1;
        fpc = body->AddComponent<FirstPersonController>();
        // The player is put slightly above the floor and given 20 frames to settle, so tests begin
        // grounded.
        fpc->Teleport({0, 0.05f, 0});
        Run({}, 20);
    }

    BoxCollider* Box(const Vector3& center, const Vector3& size) {
        GameObject* g = world.ActiveScene().CreateGameObject("box");
        g->transform().SetPosition(center);
        auto* b = g->AddComponent<BoxCollider>();
        b->SetSize(size);
        return b;
    }
    // Feeds `input` every frame for `frames` frames; presses only in the first frame.
    void Run(FirstPersonInput input, int frames) {
        for (int i = 0; i < frames; ++i) {
            fpc->SetInput(input);
            input.jump = false;
            world.Step(kFrame);
        }
    }
    // Run drops jump after its first frame but leaves crouch set, so the press is sent for one
    // frame and cleared here by hand. The second frame, without the press, makes the next Press
    // count as a new one. Movement in `held` goes on through both frames.
    void Press(FirstPersonInput held, bool jump, bool crouch) {
        FirstPersonInput in = held;
        in.jump = jump;
        in.crouch = crouch;
        Run(in, 1);
        in.jump = false;
        in.crouch = false;
        Run(in, 1);
    }
    Vector3 Feet() const { return fpc->transform().GetPosition(); }
    // View pitch in degrees from the camera's forward (negative looks up).
    float ViewPitch() const { return std::asin(-camera->transform().Forward().y) * math::kRad2Deg; }
    float ViewYaw() const {
        Vector3 f = camera->transform().Forward();
        // Yaw is 0 when facing +Z and grows towards +X, in the range -180 to 180, so a left turn
        // reads as negative.
        return std::atan2(f.x, f.z) * math::kRad2Deg;
    }

    World world;
    CharacterController* cc = nullptr;
    FirstPersonController* fpc = nullptr;
    FirstPersonLook* look = nullptr;
    Camera* camera = nullptr;
};

TEST_F(Player, StandsOnTheFloorAtStandingHeight) {
    EXPECT_TRUE(fpc->isGrounded());
    EXPECT_NEAR(Feet().y, kSkin, 0.01f);
    EXPECT_FLOAT_EQ(cc->height(), fpc->standingHeight);
    EXPECT_NEAR(camera->transform().GetPosition().y, Feet().y + fpc->standingHeight - fpc->eyeBelowTop,
                0.01f);
}

struct SpeedCase {
    const char* name;
    FirstPersonInput input;
    bool crouch;
    float expected;  // m/s
};

TEST_F(Player, MovesAtTheSpeedOfItsGait) {
    const std::vector<SpeedCase> cases = {
        {"walk forward", {.moveY = 1}, false, 4.f},
        {"stick beyond full counts as full", {.moveY = 3}, false, 4.f},
        {"walk backward", {.moveY = -1}, false, 3.f},
        {"strafe", {.moveX = 1}, false, 3.6f},
        {"sprint", {.moveY = 1, .sprint = true}, false, 6.5f},
        {"crouched", {.moveY = 1}, true, 2.f},
        {"crouched sprint stays crouched", {.moveY = 1, .sprint = true}, true, 2.f},
    };
    for (const auto& c : cases) {
        fpc->Teleport({0, 0.05f, 0});
        Run({}, 10);
        if (c.crouch) Press({}, false, true);
        // Thirty frames bring the player up to speed before measuring. The next 60 last exactly
        // one second, so the distance in metres is also the speed in m/s.
        Run(c.input, 30);
        Vector3 a = Feet();
        Run(c.input, 60);
        Vector3 b = Feet();
        float speed = glm::length(Vector3(b.x - a.x, 0, b.z - a.z));
        EXPECT_NEAR(speed, c.expected, c.expected * 0.03f) << c.name;
        EXPECT_EQ(fpc->sprintActive(), c.input.sprint && !c.crouch) << c.name;
        // Crouch is a toggle, so a second press stands the player up again for the next case.
        if (c.crouch) Press({}, false, true);
        Run({}, 30);
    }
}

TEST_F(Player, SprintEndsWhenTheForwardPushStopsAndSaysSo) {
    int ended = 0;
    fpc->onSprintEnded = [&] { ++ended; };
    Run({.moveY = 1, .sprint = true}, 10);
    EXPECT_TRUE(fpc->sprintActive());
    Run({.moveX = 1, .sprint = true}, 1);
    EXPECT_FALSE(fpc->sprintActive());
    EXPECT_EQ(ended, 1);
    // A sprint that ended for want of a forward push resumes while the control is still held: the
    // count reaching 2 shows there was a running sprint to cancel. After CancelSprint the control
    // must be released first.
    Run({.moveY = 1, .sprint = true}, 5);
    fpc->CancelSprint();
    EXPECT_EQ(ended, 2);
    Run({.moveY = 1, .sprint = true}, 5);
    EXPECT_FALSE(fpc->sprintActive()) << "a cancelled sprint waits for the control to be let go";
    Run({.moveY = 1}, 1);
    Run({.moveY = 1, .sprint = true}, 2);
    EXPECT_TRUE(fpc->sprintActive());
}

TEST_F(Player, CrouchLowersTheCapsuleAndCannotStandUpUnderACeiling) {
    // A slab whose underside is 1.4 m up over z 3..7.
    Box({0, 1.9f, 5}, {6, 1, 4});
    Press({}, false, true);
    EXPECT_TRUE(fpc->isCrouched());
    EXPECT_FLOAT_EQ(cc->height(), fpc->crouchingHeight);
    // The capsule shrinks at once, but the eyes move down over several frames and need time to
    // arrive.
    Run({}, 30);
    EXPECT_NEAR(fpc->eyeHeight(), fpc->crouchingHeight - fpc->eyeBelowTop, 1e-3f);

    Run({.moveY = 1}, 135);  // 4.5 m at crouch speed: under the slab
    ASSERT_GT(Feet().z, 4.f);
    ASSERT_LT(Feet().z, 6.f);
    Press({}, false, true);  // asks to stand
    Run({}, 10);
    EXPECT_TRUE(fpc->isCrouched()) << "no headroom";
    EXPECT_FLOAT_EQ(cc->height(), fpc->crouchingHeight);
    EXPECT_NEAR(Feet().y, kSkin, 0.01f);

    // Crouch is not pressed again here: the earlier request to stand stays pending and is met as
    // soon as the slab, which ends at z = 7, is behind the player.
    Run({.moveY = 1}, 120);  // out the far side
    ASSERT_GT(Feet().z, 7.5f);
    EXPECT_FALSE(fpc->isCrouched()) << "stands once there is room";
    EXPECT_FLOAT_EQ(cc->height(), fpc->standingHeight);
}

TEST_F(Player, CannotWalkUnderALowSlabStanding) {
    Box({0, 1.9f, 5}, {6, 1, 4});
    // Two seconds at 4 m/s would carry the player 8 m, so stopping short of z = 3 means the slab's
    // face held it back.
    Run({.moveY = 1}, 120);
    EXPECT_LT(Feet().z, 3.f);
}

TEST_F(Player, JumpsToItsJumpHeight) {
    for (float height : {0.5f, 1.f, 1.5f}) {
        fpc->jumpHeight = height;
        Run({}, 10);
        float start = Feet().y;
        float peak = start;
        Press({}, true, false);
        // Press has already run two frames, so the player is in the air when the loop starts. The
        // loop ends on landing, and the limit of 120 frames keeps a player that never lands from
        // hanging the test.
        for (int i = 0; i < 120 && !fpc->isGrounded(); ++i) {
            Run({}, 1);
            peak = std::max(peak, Feet().y);
        }
        EXPECT_NEAR(peak - start, height, 0.03f) << height;
        EXPECT_TRUE(fpc->isGrounded()) << height;
        EXPECT_NEAR(Feet().y, start, 0.01f) << height;
    }
}

TEST_F(Player, JumpingFromACrouchStandsUpInstead) {
    Press({}, false, true);
    ASSERT_TRUE(fpc->isCrouched());
    // The jump press is used up by standing up, so the player is still on the ground afterwards.
    Press({}, true, false);
    EXPECT_FALSE(fpc->isCrouched());
    EXPECT_TRUE(fpc->isGrounded());
}

TEST_F(Player, ReportsTheHeightOfAFallOnLanding) {
    // Starts at a value no fall can report, so a callback that never comes fails the check below.
    float landed = -1;
    fpc->onLanded = [&](float h) { landed = h; };
    fpc->Teleport({0, 3, 0});
    EXPECT_TRUE(fpc->restarting);
    Run({}, 60);
    EXPECT_TRUE(fpc->isGrounded());
    // The feet start at 3 m and come to rest one skin width above the floor, so the fall is 2.98
    // m.
    EXPECT_NEAR(landed, 3.f - kSkin, 0.05f);
    EXPECT_FALSE(fpc->restarting) << "placed and standing";
}

struct StepCase {
    float height;
    bool climbs;
};

TEST_F(Player, ClimbsSmallStepsButNotTallOnes) {
    for (const StepCase& c : std::vector<StepCase>{{0.15f, true}, {0.3f, true}, {0.5f, false}}) {
        fpc->Teleport({0, 0.05f, 0});
        // The step spans z from 2 to 10 with its top at c.height. The stepOffset of 0.35 lies
        // between the tallest step climbed, 0.3, and the one refused, 0.5. A climbing player
        // covers about 8 m in 120 frames and is still on top when checked.
        BoxCollider* step = Box({0, c.height / 2, 6}, {6, c.height, 8});
        Run({.moveY = 1}, 120);
        if (c.climbs) {
            EXPECT_GT(Feet().z, 3.f) << c.height;
            EXPECT_NEAR(Feet().y, c.height + kSkin, 0.02f) << c.height;
        } else {
            EXPECT_LT(Feet().z, 2.f) << c.height;
            EXPECT_NEAR(Feet().y, kSkin, 0.02f) << c.height;
        }
        Destroy(&step->gameObject());
        // Destruction is carried out during a step, so the old box must be gone before the next
        // one is placed in the same spot.
        Run({}, 2);
    }
}

TEST_F(Player, FrozenMovementIgnoresInputUntilUnfrozen) {
    Run({.moveY = 1}, 30);
    fpc->FreezeMovement(true);
    EXPECT_EQ(fpc->velocity(), Vector3(0));
    Vector3 at = Feet();
    Run({.moveY = 1, .sprint = true}, 60);
    Press({.moveY = 1}, true, false);
    EXPECT_NEAR(glm::length(Feet() - at), 0.f, 1e-4f);
    EXPECT_FALSE(fpc->sprintActive());
    fpc->FreezeMovement(false);
    Run({.moveY = 1}, 30);
    EXPECT_GT(Feet().z, at.z + 1.f);
}

TEST_F(Player, FrozenRotationIgnoresLookInput) {
    fpc->FreezeRotation(true);
    Run({.lookX = 10, .lookY = 5}, 10);
    EXPECT_NEAR(ViewYaw(), 0.f, 1e-3f);
    EXPECT_NEAR(ViewPitch(), 0.f, 1e-3f);
    fpc->FreezeRotation(false);
    // Look input given while frozen is dropped and not saved up: ten frames of 10 would have added
    // 100 degrees, yet the yaw after this frame is just 10.
    Run({.lookX = 10, .lookY = 5}, 1);
    EXPECT_NEAR(ViewYaw(), 10.f, 1e-3f);
    EXPECT_NEAR(ViewPitch(), -5.f, 1e-3f);
}

TEST_F(Player, LookInputTurnsTheBodyAndPitchesTheCamera) {
    Run({.lookX = 30}, 1);
    EXPECT_NEAR(math::ToEuler(fpc->transform().GetRotation()).y, 30.f, 1e-3f);
    Run({.lookY = -200}, 1);
    EXPECT_NEAR(ViewPitch(), look->maximumPitch, 1e-3f) << "pitch is clamped";
    Run({.moveY = 1}, 60);
    // The player has walked from the origin, so its position is also its direction of travel; a
    // heading of 30 degrees gives x = 0.5.
    Vector3 dir = glm::normalize(Vector3(Feet().x, 0, Feet().z));
    EXPECT_NEAR(dir.x, std::sin(30 * math::kDeg2Rad), 0.01f) << "walks where the body faces";
}

TEST_F(Player, SetRoMakesTheViewAndLookContinuesFromIt) {
    Quaternion target = math::Euler(20, 90, 0);
    look->SetRo(target);
    Vector3 want = target * math::kForward;
    EXPECT_NEAR(glm::length(camera->transform().Forward() - want), 0.f, 1e-4f);
    // Look input adds to the angles given by SetRo: a yaw of 90 plus 10 gives 100, and the pitch
    // stays at 20.
    Run({.lookX = 10}, 1);
    EXPECT_NEAR(ViewYaw(), 100.f, 1e-3f);
    EXPECT_NEAR(ViewPitch(), 20.f, 1e-3f);
}

TEST_F(Player, TeleportWithARotationTurnsTheView) {
    fpc->Teleport({5, 0.1f, 5}, math::Euler(0, -90, 0));
    Run({}, 1);
    EXPECT_NEAR(ViewYaw(), -90.f, 1e-3f);
    EXPECT_NEAR(Feet().x, 5.f, 1e-3f);
}

struct RecoilCase {
    const char* name;
    float recovery;
    float up, right;
};

TEST_F(Player, RecoilClimbsTheViewAndRecoversItsShare) {
    const std::vector<RecoilCase> cases = {
        {"full recovery", 1.f, 6.f, 2.f},
        {"no recovery", 0.f, 6.f, 2.f},
        {"half recovery", 0.5f, 4.f, -3.f},
    };
    for (const auto& c : cases) {
        // Cases with less than full recovery leave the view turned, so each case starts again from
        // straight ahead.
        look->SetRo(math::Euler(0, 0, 0));
        look->recoilRecovery = c.recovery;
        look->recoilY += c.up;
        look->recoilX += c.right;
        float top = 0;
        for (int i = 0; i < 20; ++i) {
            Run({}, 1);
            // Looking up is negative pitch, so the highest point of the climb is the smallest
            // value seen.
            top = std::min(top, ViewPitch());
        }
        EXPECT_LT(top, -c.up * 0.75f) << c.name << ": the view climbs at once";
        Run({}, 180);
        // The share that is not recovered stays in the view: with half recovery, 4 up and -3 right
        // settle at a pitch of -2 and a yaw of -1.5.
        float kept = 1 - c.recovery;
        EXPECT_NEAR(ViewPitch(), -c.up * kept, 0.05f) << c.name;
        EXPECT_NEAR(ViewYaw(), c.right * kept, 0.05f) << c.name;
    }
}

TEST_F(Player, SustainedRecoilKeepsClimbingUntilFiringStops) {
    for (int shot = 0; shot < 10; ++shot) {
        look->recoilY += 1;
        Run({}, 6);  // 10 shots a second
    }
    // Ten kicks of one degree in a second must have raised the view by more than 8, so little may
    // be recovered between shots.
    EXPECT_LT(ViewPitch(), -8.f);
    Run({}, 180);
    EXPECT_NEAR(ViewPitch(), 0.f, 0.05f);
}

TEST_F(Player, AKickGivenToTheCameraFades) {
    Transform& cam = camera->transform();
    // The kick is written straight to the camera's transform and not through the recoil fields,
    // and must still fade back to the view held before.
    cam.SetLocalRotation(math::Euler(-6, 4, 0) * cam.GetLocalRotation());
    Run({}, 1);
    EXPECT_LT(ViewPitch(), -4.f) << "the kick shows";
    Run({}, 60);
    EXPECT_NEAR(ViewPitch(), 0.f, 0.05f);
    EXPECT_NEAR(ViewYaw(), 0.f, 0.05f);
}

TEST_F(Player, ZoomNarrowsTheFieldOfViewAndSlowsTheLook) {
    float normal = camera->fieldOfView;
    look->SetZoom(true, normal / 2);
    Run({}, 60);
    EXPECT_NEAR(camera->fieldOfView, normal / 2, 0.01f);
    float before = ViewYaw();
    Run({.lookX = 10}, 1);
    // Half the field of view halves the turn, so an input of 10 moves the view by 5 degrees and
    // keeps aiming steady when zoomed.
    EXPECT_NEAR(ViewYaw() - before, 5.f, 0.01f);
    look->SetZoom(false, 0);
    Run({}, 60);
    EXPECT_NEAR(camera->fieldOfView, normal, 0.01f);
}

TEST_F(Player, NothingMovesWhilePausedAndAJumpPressWaits) {
    Time::SetTimeScale(0);
    Vector3 at = Feet();
    Press({.moveY = 1, .lookX = 10}, true, false);
    Run({.moveY = 1, .lookX = 10}, 30);
    EXPECT_EQ(Feet(), at);
    EXPECT_NEAR(ViewYaw(), 0.f, 1e-3f);
    Time::SetTimeScale(1);
    // Scaled time runs again, and these ten frames show the two rules apart: look input from the
    // pause is lost, while the jump press was kept.
    Run({}, 10);
    EXPECT_NEAR(ViewYaw(), 0.f, 1e-3f) << "look given while paused is dropped";
    EXPECT_GT(Feet().y, at.y + 0.3f) << "the jump pressed while paused happens on resume";
}

}  // namespace
