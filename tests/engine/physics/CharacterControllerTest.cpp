/*
 * Drives a capsule character through small box scenes and checks where it stops, what it touches
 * and how fast it really moved. Walk issues one Move a frame with a slight fall added and steps
 * the world after it, while some tests call Move directly to leave the fall out. Distances follow
 * from step length times frame count, and contact positions include the skin width that the
 * controller keeps from surfaces. Tests that loop over cases destroy their objects and step one
 * frame more, so that nothing is left for the next case to bump into.
 */
#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

using namespace engine;

namespace {

class Walker : public PhysicsFixture {
protected:
    // The gap left between capsule and surface. A character at rest on a floor at 0 therefore has
    // its feet at 0.02, not 0.
    static constexpr float kSkin = 0.02f;

    void SetUp() override { floor = Floor(); }

    // The centre lies at half the height, which puts the object's own position at the soles. Feet
    // and the expected heights depend on this.
    CharacterController* Character(const Vector3& feet, int layer = 11) {
        GameObject* g = Object("player", feet, layer);
        auto* cc = g->AddComponent<CharacterController>();
        cc->SetRadius(0.4f);
        cc->SetHeight(1.8f);
        cc->SetCenter({0, 0.9f, 0});
        cc->stepOffset = 0.4f;
        cc->skinWidth = kSkin;
        return cc;
    }
    // Moves by `perFrame` plus a small fall each frame, stepping the world in between.
    void Walk(CharacterController* cc, const Vector3& perFrame, int frames) {
        // The fall of 0.1 m a frame keeps the character pressed to the ground, so a zero perFrame
        // means standing still. Without it nothing would pull the character down.
        for (int i = 0; i < frames; ++i) {
            cc->Move(perFrame + Vector3(0, -0.1f, 0));
            Frames(1);
        }
    }
    Vector3 Feet(CharacterController* cc) { return cc->transform().GetPosition(); }

    BoxCollider* floor = nullptr;
};

struct StepCase {
    float height;
    bool climbs;
};

TEST_F(Walker, ClimbsStepsUpToItsStepOffset) {
    // The heights lie on both sides of the step offset of 0.4 set in Character.
    const std::vector<StepCase> cases = {{0.1f, true}, {0.3f, true}, {0.6f, false}, {1.f, false}};
    for (const auto& c : cases) {
        // The step spans z 2..4 with its top at the tested height, so the riser stands at z = 2.
        BoxCollider* step = Box("step", {0, c.height / 2, 3}, {6, c.height, 2});
        CharacterController* cc = Character({0, 0, 0});
        Walk(cc, {0, 0, 0}, 3);
        ASSERT_TRUE(cc->isGrounded()) << c.height;
        // Asks for 80 * 0.05 = 4 m, far past the riser. A blocked capsule has to stop near 2 - 0.4
        // - 0.02 = 1.58.
        Walk(cc, {0, 0, 0.05f}, 80);
        if (c.climbs) {
            EXPECT_GT(Feet(cc).z, 2.5f) << c.height;
            EXPECT_NEAR(Feet(cc).y, c.height + kSkin, 0.01f) << c.height;
        } else {
            // Stopped by the riser, the capsule's front within skin width of it.
            EXPECT_GE(Feet(cc).z, 2.f - 0.4f - kSkin - 1e-3f) << c.height;
            EXPECT_LE(Feet(cc).z, 2.f - 0.4f + 1e-3f) << c.height;
            EXPECT_NEAR(Feet(cc).y, kSkin, 0.01f) << c.height;
            EXPECT_TRUE(cc->collisionFlags() & kCollidedSides) << c.height;
        }
        EXPECT_TRUE(cc->isGrounded()) << c.height;
        Destroy(&step->gameObject());
        Destroy(&cc->gameObject());
        Frames(1);
    }
}

TEST_F(Walker, LandsAndReportsGrounded) {
    CharacterController* cc = Character({0, 3, 0});
    EXPECT_FALSE(cc->isGrounded());
    int frames = 0;
    // The limit ends the loop even if the character never lands. From 3 m up, at 0.1 m a frame,
    // about 30 moves are needed.
    while (!cc->isGrounded() && frames < 100) {
        cc->Move({0, -0.1f, 0});
        Frames(1);
        ++frames;
    }
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_NEAR(Feet(cc).y, kSkin, 1e-3f);
    // Compared for equality, so a straight landing must not report a side contact as well.
    EXPECT_EQ(cc->collisionFlags(), kCollidedBelow);
}

TEST_F(Walker, SlidesAlongAWallItWalksIntoAtAnAngle) {
    Box("wall", {0, 1.5f, 2.5f}, {20, 3, 1});
    CharacterController* cc = Character({0, 0, 0});
    Walk(cc, {0, 0, 0}, 2);
    // Sixty moves ask for 3 m on both axes. The wall's face at z = 2 holds z at 1.58, while x must
    // cover the full 3 m.
    Walk(cc, {0.05f, 0, 0.05f}, 60);
    EXPECT_NEAR(Feet(cc).z, 2.f - 0.4f - kSkin, 0.01f);
    EXPECT_NEAR(Feet(cc).x, 3.f, 0.05f);
    EXPECT_TRUE(cc->collisionFlags() & kCollidedSides);
    EXPECT_TRUE(cc->isGrounded());
    // Sliding along it, the speed along the wall is kept.
    EXPECT_NEAR(cc->velocity().x, 3.f, 0.05f);
    // Velocity reflects the movement achieved and not the one requested: the part into the wall is
    // gone, while 0.05 m a frame along it still gives 3 m/s at 60 frames a second.
    EXPECT_NEAR(cc->velocity().z, 0.f, 1e-3f);
}

TEST_F(Walker, CeilingStopsARiseAndIsReported) {
    Box("ceiling", {0, 2.5f, 0}, {6, 0.2f, 6});
    CharacterController* cc = Character({0, 0, 0});
    Walk(cc, {0, 0, 0}, 2);
    // Asks for a 1 m rise where only about 0.56 m is free. The flags are returned by the same
    // call, so no physics step is needed to learn of the contact.
    CollisionFlags f = cc->Move({0, 1, 0});
    EXPECT_TRUE(f & kCollidedAbove);
    EXPECT_FALSE(cc->isGrounded());
    // Head (feet + 1.8) stays skin width under the ceiling's underside at 2.4.
    EXPECT_NEAR(Feet(cc).y, 2.4f - 1.8f - kSkin, 0.01f);
}

TEST_F(Walker, WalkingOffALedgeLeavesItInTheAir) {
    Box("ledge", {0, 0.5f, 0}, {2, 1, 2});
    CharacterController* cc = Character({0, 1, 0});
    Walk(cc, {0, 0, 0}, 2);
    ASSERT_TRUE(cc->isGrounded());
    // Without a fall in the motion it leaves the ledge and stays at its height.
    for (int i = 0; i < 40; ++i) {
        // Move adds no gravity of its own, so after 2 m forward the feet are still at the height
        // of the ledge.
        cc->Move({0, 0, 0.05f});
        Frames(1);
    }
    EXPECT_GT(Feet(cc).z, 1.9f);
    EXPECT_NEAR(Feet(cc).y, 1.f + kSkin, 0.01f);
    EXPECT_FALSE(cc->isGrounded());
    // Twenty frames allow a fall of 2 m, enough for the 1 m drop.
    Walk(cc, {0, 0, 0}, 20);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc).y, kSkin, 0.01f);
}

struct SlopeCase {
    float degrees;
    bool walksUp;
};

TEST_F(Walker, WalksUpSlopesBelowTheLimitOnly) {
    const std::vector<SlopeCase> cases = {{20, true}, {35, true}, {60, false}};
    for (const auto& c : cases) {
        // A long ramp rising toward +Z, its low edge at z = 1.
        GameObject* ramp = Object("ramp", {0, 0, 0});
        float len = 8.f;
        float a = c.degrees * math::kDeg2Rad;
        ramp->transform().SetEulerAngles({-c.degrees, 0, 0});
        // Places the box by its top face. From the low edge at y = 0, z = 1 it goes half the
        // length up the slope, then half the thickness down along the normal. At 20 degrees the
        // centre is at about y = 0.90, z = 4.93. An error here would leave a lip at the foot, and
        // the test would measure a step and not a slope.
        ramp->transform().SetPosition(
            {0, std::sin(a) * len / 2 - std::cos(a) * 0.5f, 1 + std::cos(a) * len / 2 + std::sin(a) * 0.5f});
        ramp->AddComponent<BoxCollider>()->SetSize({6, 1, len});
        CharacterController* cc = Character({0, 0, 0});
        // The limit lies between the 35 and 60 degree cases, with room on both sides.
        cc->slopeLimit = 45;
        Walk(cc, {0, 0, 0}, 2);
        Walk(cc, {0, 0, 0.04f}, 90);
        if (c.walksUp)
            EXPECT_GT(Feet(cc).y, 0.5f) << c.degrees;
        else
            EXPECT_LT(Feet(cc).y, 0.45f) << c.degrees;
        Destroy(ramp);
        Destroy(&cc->gameObject());
        Frames(1);
    }
}

TEST_F(Walker, QueriesSeeTheControllerOnItsLayer) {
    CharacterController* cc = Character({0, 0, 5});
    Walk(cc, {0, 0, 0}, 2);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 20, LayerMask::GetMask({11})));
    // The controller is itself a collider, so a hit returns it directly. The ray meets the
    // capsule's near side, one radius before its centre.
    EXPECT_EQ(hit.collider, cc);
    EXPECT_NEAR(hit.distance, 5.f - 0.4f, 0.01f);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20, LayerMask::GetMask({13})));
    // It moves with its object at once, before any physics step.
    cc->Move({2, 0, 0});
    // No frame has run since the move. The capsule now covers x 1.6..2.4, so the ray along x = 0
    // must already miss it.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 20, LayerMask::GetMask({11})));
}

TEST_F(Walker, IgnoredLayersAreWalkedThrough) {
    Box("glass", {0, 1, 2}, {6, 2, 0.2f}, 13);
    // The rule is for the pair of layers: 11 is the character's and 13 the pane's. The pane is
    // taller than the step offset, so getting past z = 2 means going through it.
    physics->IgnoreLayerCollision(11, 13);
    CharacterController* cc = Character({0, 0, 0});
    Walk(cc, {0, 0, 0.05f}, 80);
    EXPECT_GT(Feet(cc).z, 3.5f);
}

// Standing still repeats the same move each frame; whatever changes around the capsule must still
// reach it, whether it moved, appeared or went away.
struct StandingCase {
    const char* change;
    std::function<void(BoxCollider& crate)> apply;
    std::function<void(CharacterController&)> check;
};

TEST_F(Walker, AStillCharacterFeelsWhateverChangesAroundIt) {
    // The cases capture this list by reference, so an object they create during the test is
    // destroyed with the rest.
    std::vector<GameObject*> made;
    const std::vector<StandingCase> cases = {
        {"a crate slid into it",
         [](BoxCollider& crate) {
             // The crate now covers x 0..1 and the capsule reached 0.4, so they overlap by 0.4 m.
             // Pushed clear, the character ends near -0.4.
             crate.transform().SetPosition({0.5f, 0.5f, 0});
         },
         [](CharacterController& cc) { EXPECT_LT(cc.transform().GetPosition().x, -0.3f); }},
        {"a crate that appears in it",
         [&](BoxCollider&) {
             // This crate begins at x = 0.1, so the overlap is 0.3 m and the expected push is
             // smaller.
             made.push_back(&Box("new crate", {0.6f, 0.5f, 0}, {1, 1, 1})->gameObject());
         },
         [](CharacterController& cc) { EXPECT_LT(cc.transform().GetPosition().x, -0.2f); }},
        {"the floor taken away", [&](BoxCollider&) { floor->gameObject().SetActive(false); },
         [](CharacterController& cc) {
             EXPECT_FALSE(cc.isGrounded());
             EXPECT_LT(cc.transform().GetPosition().y, -0.1f);
         }},
        {"nothing near it",
         [](BoxCollider& crate) {
             // The crate was already out of reach at x = 20, so a change this far off must leave
             // the character exactly at rest.
             crate.transform().SetPosition({30, 0.5f, 0});
         },
         [](CharacterController& cc) {
             EXPECT_TRUE(cc.isGrounded());
             EXPECT_NEAR(cc.transform().GetPosition().x, 0, 1e-6f);
             EXPECT_NEAR(cc.transform().GetPosition().y, kSkin, 1e-3f);
             EXPECT_EQ(cc.velocity(), Vector3(0));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        BoxCollider* crate = Box("crate", {20, 0.5f, 0}, {1, 1, 1});
        CharacterController* cc = Character({0, 0.5f, 0});
        made = {&crate->gameObject(), &cc->gameObject()};
        // The character starts 0.5 m up, and ten frames of falling 0.1 m bring it down with some
        // to spare.
        Walk(cc, {0, 0, 0}, 10);
        ASSERT_TRUE(cc->isGrounded());
        const Vector3 resting = Feet(cc);
        Walk(cc, {0, 0, 0}, 5);
        // Exact equality is intended: even a tiny drift from a repeated move would add up over
        // time.
        ASSERT_EQ(Feet(cc), resting) << "standing still moves nothing";
        c.apply(*crate);
        // One step lets the physics world take in the change before the character moves again.
        Frames(1);
        Walk(cc, {0, 0, 0}, 5);
        c.check(*cc);
        // The floor is shared by the cases, and one of them switches it off, so it is restored
        // before the next begins.
        floor->gameObject().SetActive(true);
        for (GameObject* g : made) Destroy(g);
        Frames(1);
    }
}

}  // namespace
