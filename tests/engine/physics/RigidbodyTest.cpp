/*
 * Drives rigid bodies through the engine's components and checks position, velocity and spin
 * against results worked out by hand. A test builds objects with colliders and bodies, runs a
 * number of frames through the fixture, then reads the transform or the body. The table tests make
 * a new ball per case, then destroy it and run one more frame, so that a later ball does not meet
 * the one before it. Narrow tolerances allow for float error, while checks such as "more than 0.1"
 * ask only for the direction and rough size of an effect.
 */
#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

class Bodies : public PhysicsFixture {
protected:
    // Angular drag is zero so that a spin given by a test is not slowed before it is read, and
    // gravity stays off unless asked for. The expected speeds in the tables divide by the default
    // mass of 2.
    Rigidbody* Ball(const Vector3& pos, float mass = 2.f, bool gravity = false) {
        GameObject* g = Object("ball", pos);
        g->AddComponent<SphereCollider>()->SetRadius(0.25f);
        auto* rb = g->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->useGravity = gravity;
        rb->angularDrag = 0;
        return rb;
    }
};

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 push;
    Vector3 expectedVelocity;  // for a 2 kg ball after one 1/60 s step
};

TEST_F(Bodies, EachForceModeChangesVelocityAsDocumented) {
    const float dt = kFrame;
    // Impulse: 4 / 2 kg = 2. Force: 120 / 2 kg is an acceleration of 60, which over 1/60 s gives
    // 1. The modes that ignore mass take the push as it is: 3 stays 3, and 60 over the step is
    // again 1.
    const std::vector<ForceCase> cases = {
        {"impulse divides by mass", ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}},
        {"velocity change ignores mass", ForceMode::VelocityChange, {0, 0, 3}, {0, 0, 3}},
        {"force acts over the step", ForceMode::Force, {120, 0, 0}, {60 * dt, 0, 0}},
        {"acceleration ignores mass", ForceMode::Acceleration, {0, 60, 0}, {0, 60 * dt, 0}},
    };
    for (const auto& c : cases) {
        Rigidbody* rb = Ball({0, 10, 0});
        Frames(1);
        rb->AddForce(c.push, c.mode);
        Frames(1);
        Vector3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f) << c.name;
        EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f) << c.name;
        EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f) << c.name;
        Destroy(&rb->gameObject());
        Frames(1);
    }
}

TEST_F(Bodies, AnImpulseMovesTheBodyAndItsObject) {
    Rigidbody* rb = Ball({0, 10, 0}, 4.f);
    rb->AddForce({8, 0, 0}, ForceMode::Impulse);
    const int steps = 30;
    Frames(steps);
    // 8 / 4 kg = 2 units per second, so 30 frames of 1/60 s move x by 1.
    EXPECT_NEAR(rb->velocity().x, 2.f, 1e-4f);
    EXPECT_NEAR(rb->transform().GetPosition().x, 2.f * steps * kFrame, 1e-3f);
    EXPECT_NEAR(rb->transform().GetPosition().y, 10.f, 1e-4f);
}

TEST_F(Bodies, GravityPullsOnlyBodiesThatUseIt) {
    Rigidbody* falling = Ball({0, 50, 0}, 1.f, true);
    Rigidbody* floating = Ball({5, 50, 0}, 1.f, false);
    Frames(60);
    // Each step moves the body with the speed it has just gained, so the drop is 9.81 x (1 + 2 +
    // ... + 60) / 3600 = 9.81 x 61 / 120, about 4.99. The continuous formula would give 4.905,
    // which is outside the tolerance used below.
    EXPECT_NEAR(falling->velocity().y, -9.81f, 0.01f);
    // Semi-implicit Euler: sum of v over the steps.
    EXPECT_NEAR(falling->transform().GetPosition().y, 50.f - 9.81f * (61.f / 120.f), 0.05f);
    EXPECT_FLOAT_EQ(floating->transform().GetPosition().y, 50.f);
    // Zero gravity ends the acceleration, not the motion: the ball goes on falling at the speed it
    // had.
    physics->SetGravity({0, 0, 0});
    Vector3 v = falling->velocity();
    Frames(10);
    EXPECT_NEAR(falling->velocity().y, v.y, 1e-4f);
}

struct ExplosionCase {
    const char* name;
    Vector3 body;
    // Reach of the blast. Zero means no limit and no falloff with distance.
    float radius;
    // How far below the blast the push seems to come from. It tilts the direction and has no part
    // in the falloff.
    float upwards;
    bool pushed;
};

TEST_F(Bodies, ExplosionPushesAwayScaledByDistanceAndLifts) {
    const Vector3 blast(0, 0, 0);
    const float force = 12.f;
    const std::vector<ExplosionCase> cases = {
        {"to the side, no lift", {3, 0, 0}, 6, 0, true},
        {"to the side, lifted", {3, 0, 0}, 6, 1.5f, true},
        {"behind, lifted", {0, 0, -2}, 8, 2, true},
        {"outside the radius", {7, 0, 0}, 6, 1, false},
        {"radius zero reaches everywhere", {20, 0, 0}, 0, 0, true},
    };
    for (const auto& c : cases) {
        Rigidbody* rb = Ball(c.body, 2.f);
        Frames(1);
        rb->AddExplosionForce(force, blast, c.radius, c.upwards, ForceMode::Impulse);
        Frames(1);
        Vector3 v = rb->velocity();
        if (!c.pushed) {
            // The near side of this ball is 6.75 away, so it lies outside the radius of 6 even
            // when measured to its surface.
            EXPECT_FLOAT_EQ(glm::length(v), 0.f) << c.name;
        } else {
            // Falloff uses the distance to the real blast point, direction the lowered one. For
            // "to the side, lifted" the scale is 1 - 3 / 6 = 0.5 and the speed 12 x 0.5 / 2 = 3.
            // Along (3, 1.5, 0) normalised, that is about (2.68, 1.34, 0).
            float d = glm::length(c.body - blast);
            float scale = c.radius > 0 ? 1 - d / c.radius : 1;
            Vector3 dir = glm::normalize(c.body - (blast - Vector3(0, c.upwards, 0)));
            Vector3 expected = dir * (force * scale / 2.f);
            EXPECT_NEAR(glm::length(v - expected), 0.f, 1e-3f) << c.name;
            EXPECT_GT(glm::dot(v, c.body - blast), 0) << c.name << ": pushed away";
            if (c.upwards > 0) {
                EXPECT_GT(v.y, 0) << c.name << ": lifted";
            }
        }
        Destroy(&rb->gameObject());
        Frames(1);
    }
}

struct FreezeCase {
    const char* name;
    RigidbodyConstraints constraints;
    Vector3 frozenMove;  // 1 on axes that must not move
    Vector3 frozenTurn;  // 1 on axes that must not spin
};

TEST_F(Bodies, FrozenAxesNeitherMoveNorTurn) {
    const std::vector<FreezeCase> cases = {
        {"free", RigidbodyConstraints::None, {0, 0, 0}, {0, 0, 0}},
        {"no Y move", RigidbodyConstraints::FreezePositionY, {0, 1, 0}, {0, 0, 0}},
        {"no X, Z move",
         RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
         {1, 0, 1},
         {0, 0, 0}},
        {"no turning", RigidbodyConstraints::FreezeRotation, {0, 0, 0}, {1, 1, 1}},
        {"frozen all", RigidbodyConstraints::FreezeAll, {1, 1, 1}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        Rigidbody* rb = Ball({0, 10, 0});
        rb->SetConstraints(c.constraints);
        Frames(1);
        // VelocityChange gives the free axes a speed and a spin of 1 whatever the mass. Ten frames
        // then move the ball by about 0.167, above the 0.1 asked for below.
        rb->AddForce({1, 1, 1}, ForceMode::VelocityChange);
        rb->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
        Frames(10);
        Vector3 moved = rb->transform().GetPosition() - Vector3(0, 10, 0);
        Vector3 spin = rb->angularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            if (c.frozenMove[axis] > 0) {
                EXPECT_NEAR(moved[axis], 0.f, 1e-5f) << c.name << " axis " << axis;
            } else {
                EXPECT_GT(moved[axis], 0.1f) << c.name << " axis " << axis;
            }
            if (c.frozenTurn[axis] > 0) {
                EXPECT_NEAR(spin[axis], 0.f, 1e-5f) << c.name << " axis " << axis;
            } else {
                EXPECT_GT(spin[axis], 0.5f) << c.name << " axis " << axis;
            }
        }
        Destroy(&rb->gameObject());
        Frames(1);
    }
}

TEST_F(Bodies, SpinIsClampedToMaxAngularVelocity) {
    Rigidbody* rb = Ball({0, 10, 0});
    rb->maxAngularVelocity = 3;
    Frames(1);
    rb->AddTorque({0, 500, 0}, ForceMode::VelocityChange);
    Frames(2);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 3.f, 1e-3f);
}

TEST_F(Bodies, BoxRestsOnTheFloor) {
    Floor();
    GameObject* g = Object("crate", {0, 3, 0});
    g->AddComponent<BoxCollider>();
    auto* rb = g->AddComponent<Rigidbody>();
    // The fall of 2.5 units takes about 0.7 s, so three seconds leave the box time to settle. Its
    // centre ends half its height above the floor.
    Frames(180);
    EXPECT_NEAR(g->transform().GetPosition().y, 0.5f, 0.02f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.f, 0.05f);
}

TEST_F(Bodies, MovingTheObjectTeleportsTheBodyKeepingItsVelocity) {
    Rigidbody* rb = Ball({0, 10, 0});
    rb->SetVelocity({1, 0, 0});
    Frames(1);
    // The first frame has already moved x by 1/60, and this call discards that. Six frames at
    // speed 1 then bring x to 0.1, which holds only if the velocity survived the jump.
    rb->transform().SetPosition({0, 20, 0});
    Frames(6);
    EXPECT_NEAR(rb->transform().GetPosition().y, 20.f, 1e-4f);
    EXPECT_NEAR(rb->transform().GetPosition().x, 6 * kFrame, 1e-4f);
}

TEST_F(Bodies, KinematicBodyFollowsMovePositionAndShovesDynamicOnes) {
    Floor();
    GameObject* pusher = Object("pusher", {-2, 0.5f, 0});
    pusher->AddComponent<BoxCollider>();
    auto* kin = pusher->AddComponent<Rigidbody>();
    kin->SetKinematic(true);
    GameObject* crate = Object("crate", {0, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    auto* dyn = crate->AddComponent<Rigidbody>();
    Frames(5);
    for (int i = 1; i <= 60; ++i) {
        // Moves 0.05 per frame, from x = -2 to x = 1. With boxes one unit wide the gap to the
        // crate is 1, so they touch at about i = 20.
        kin->MovePosition({-2 + 3.f * i / 60.f, 0.5f, 0});
        Frames(1);
    }
    EXPECT_NEAR(pusher->transform().GetPosition().x, 1.f, 1e-4f);
    // Gravity never moves a kinematic body.
    EXPECT_NEAR(pusher->transform().GetPosition().y, 0.5f, 1e-4f);
    // Touching boxes would put the crate near x = 2; the lower bound leaves slack for the contact.
    EXPECT_GT(crate->transform().GetPosition().x, 1.5f);
    (void)dyn;
}

TEST_F(Bodies, ColliderAddedBeforeTheBodyJoinsIt) {
    GameObject* g = Object("late", {0, 10, 0});
    auto* box = g->AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    auto* rb = g->AddComponent<Rigidbody>();
    // The link must exist as soon as the body is added, before a frame runs.
    EXPECT_EQ(box->attachedRigidbody(), rb);
    Frames(30);
    EXPECT_LT(g->transform().GetPosition().y, 9.f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, box);
    // Only the body goes; the collider stays. One frame later its link is cleared, gravity no
    // longer moves the object, and the ray still finds it.
    Destroy(rb);
    Frames(1);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    float y = g->transform().GetPosition().y;
    Frames(10);
    EXPECT_FLOAT_EQ(g->transform().GetPosition().y, y);
    EXPECT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}));
}

TEST_F(Bodies, SleepingBodyStaysUntilWokenByAPush) {
    Rigidbody* rb = Ball({0, 10, 0});
    rb->SetVelocity({1, 0, 0});
    Frames(1);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Vector3 at = rb->transform().GetPosition();
    Frames(10);
    // Compared exactly: the ball had a speed of 1 when put to sleep, yet must not move at all.
    EXPECT_EQ(rb->transform().GetPosition(), at);
    rb->AddForce({0, 0, 2}, ForceMode::Impulse);
    // The push wakes the body during the call, not at the next frame. 2 / 2 kg = 1 unit per
    // second, or about 0.167 in ten frames.
    EXPECT_FALSE(rb->IsSleeping());
    Frames(10);
    EXPECT_GT(rb->transform().GetPosition().z, at.z + 0.1f);
}

TEST_F(Bodies, ChildColliderMovedByCodeReshapesTheBody) {
    GameObject* crate = Object("crate", {0, 0, 10});
    auto* rb = crate->AddComponent<Rigidbody>();
    rb->useGravity = false;
    crate->AddComponent<BoxCollider>();
    GameObject* arm = Object("arm", {0, 0, 0});
    arm->transform().SetParent(&crate->transform(), false);
    // The arm has no body of its own, so its sphere joins the crate's. It sits at (3, 0, 10) in
    // the world, where a ray along +Z at x = 3 passes clear of the crate's own box.
    arm->transform().SetLocalPosition({3, 0, 0});
    arm->AddComponent<SphereCollider>();
    Frames(1);
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
    arm->transform().SetLocalPosition({-3, 0, 0});
    // The frame carries the moved transform into the physics shapes. The old place must then be
    // empty, with no second copy left there.
    Frames(1);
    EXPECT_FALSE(Physics::Raycast({3, 0, 0}, {0, 0, 1}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-3, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.gameObject, arm);
    EXPECT_EQ(hit.rigidbody, rb);
}

}  // namespace
