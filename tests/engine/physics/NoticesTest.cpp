/*
 * Checks which contact and trigger notices physics sends to components, how often and when.
 * Listener components write their notices into one log shared by the fixture, so a test builds a
 * scene, runs frames and compares the lines. The scenes cover landings, passing through triggers,
 * static pairs, characters, ignored layers, and objects that are destroyed or switched off between
 * or during notices. Where two sides are told of the same event, the tests accept either order.
 */
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/Collision.h"

using namespace engine;

namespace {

// Writes every contact and trigger notice of its object into a shared log.
class Listener : public Component {
public:
    explicit Listener(std::vector<std::string>* log) : log_(log) {}
    void OnCollisionEnter(const Collision& c) override {
        log_->push_back(gameObject().name + " hit " + c.gameObject->name);
        // Copied, because c is only a reference for the length of the call, while the test reads
        // the details after the frames have run.
        last = c;
    }
    void OnTriggerEnter(Collider& other) override {
        log_->push_back(gameObject().name + " enter " + other.gameObject().name);
    }
    void OnTriggerExit(Collider& other) override {
        log_->push_back(gameObject().name + " exit " + other.gameObject().name);
    }
    Collision last;

private:
    std::vector<std::string>* log_;
};

// Destroys its own object on the first contact notice.
class SelfDestruct : public Component {
public:
    explicit SelfDestruct(int* notices) : notices_(notices) {}
    void OnCollisionEnter(const Collision&) override { Hit(); }
    void OnTriggerEnter(Collider&) override { Hit(); }

private:
    // Counts first and destroys second. The object lives on until the end of the frame, so a
    // further notice delivered to it would show up as a count of 2.
    void Hit() {
        ++*notices_;
        Destroy(&gameObject());
    }
    int* notices_;
};

class Notices : public PhysicsFixture {
protected:
    // Belongs to the derived fixture and so is destroyed before the world. Listeners hold a bare
    // pointer to it and must not write while they are being torn down.
    std::vector<std::string> log;
};

TEST_F(Notices, FallingBoxReportsItsLandingOnceToBothSides) {
    BoxCollider* floor = Floor();
    floor->gameObject().AddComponent<Listener>(&log);
    GameObject* crate = Object("crate", {0, 2, 0});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    auto* listener = crate->AddComponent<Listener>(&log);
    Frames(30);
    // After 0.5 s the crate has fallen about 1.25 m of the 1.5 m between its underside and the
    // floor.
    EXPECT_TRUE(log.empty());
    Frames(150);
    std::vector<std::string> expected = {"crate hit floor", "floor hit crate"};
    // Which side is told first is not fixed, so the expected order follows the first line; the
    // empty check guards front().
    if (!log.empty() && log.front() == "floor hit crate") std::swap(expected[0], expected[1]);
    EXPECT_EQ(log, expected);
    const Collision& c = listener->last;
    EXPECT_EQ(c.collider, floor);
    // The floor has no Rigidbody, so the crate's notice carries a collider but no body.
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.normal.y, 1.f, 1e-3f);  // from the floor toward the crate
    EXPECT_NEAR(c.point.y, 0.f, 0.05f);
    // Fell 1.5 m: about 5.4 m/s, seen from the crate the floor comes up.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.3f);
    EXPECT_GT(c.impulse.y, 0.f);
}

// The floor, the rock and the trigger zone all overlap at the origin, but none has a Rigidbody, so
// even the trigger stays silent.
TEST_F(Notices, StaticCollidersNeverReportToEachOther) {
    Floor()->gameObject().AddComponent<Listener>(&log);
    Box("rock", {0, 0, 0}, {1, 1, 1})->gameObject().AddComponent<Listener>(&log);
    Box("zone", {0, 0, 0}, {3, 3, 3}, 0, true)->gameObject().AddComponent<Listener>(&log);
    Frames(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(Notices, SphereThroughTriggerEntersAndExitsOnce) {
    BoxCollider* zone = Box("zone", {0, 0, 5}, {2, 2, 2}, 0, true);
    zone->gameObject().AddComponent<Listener>(&log);
    SphereCollider* ball = Sphere("ball", {0, 0, 0}, 0.25f);
    ball->gameObject().AddComponent<Listener>(&log);
    auto* rb = ball->gameObject().AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 6});
    std::vector<std::pair<int, std::string>> timeline;
    for (int frame = 0; frame < 120; ++frame) {
        size_t before = log.size();
        Frames(1);
        // Stamps the new lines with the frame in which they came. A frame is one physics step, so
        // both sides of one event get the same number.
        for (size_t i = before; i < log.size(); ++i) timeline.push_back({frame, log[i]});
    }
    // One enter and one exit, each told to both sides. A notice repeated on every step of the
    // overlap would make the list longer.
    ASSERT_EQ(timeline.size(), 4u);
    // Enters when its front reaches z = 4 (t ~ 0.625 s), leaves past z = 6.25 (t ~ 1.08 s).
    EXPECT_NEAR(timeline[0].first, 37, 2);
    EXPECT_EQ(timeline[0].first, timeline[1].first);
    EXPECT_NEAR(timeline[2].first, 65, 2);
    std::vector<std::string> kinds;
    for (auto& [f, line] : timeline) kinds.push_back(line);
    // Looked up by text rather than by position, since the order within a frame is left open.
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "zone enter ball"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "ball enter zone"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "zone exit ball"), kinds.end());
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "ball exit zone"), kinds.end());
    // A trigger never stops what passes through it.
    EXPECT_NEAR(rb->velocity().z, 6.f, 1e-4f);
}

TEST_F(Notices, CharacterWalkingIntoATriggerIsNoticed) {
    Floor();
    // The near face is at z = 2.5. Only the pickup has a Listener, so one line is expected even
    // though two objects meet.
    Box("pickup", {0, 1, 3}, {1, 1, 1}, 0, true)->gameObject().AddComponent<Listener>(&log);
    GameObject* player = Object("player", {0, 0.08f, 0});
    auto* cc = player->AddComponent<CharacterController>();
    cc->SetCenter({0, 1, 0});
    // Stops at the first notice. The limit of 60 moves of 0.1 m would carry the player 6 m, past
    // the whole trigger, so a notice that never comes ends in an empty log, not in an endless
    // loop.
    for (int i = 0; i < 60 && log.empty(); ++i) {
        cc->Move({0, -0.01f, 0.1f});
        Frames(1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"pickup enter player"}));
}

TEST_F(Notices, DestroyedObjectGetsNoFurtherNotices) {
    // The ball reaches two overlapping triggers in the same step and destroys itself on its first
    // notice: nothing else may reach it or mention it, in that step or later.
    Box("zone1", {0, 0, 3}, {2, 2, 2}, 0, true)->gameObject().AddComponent<Listener>(&log);
    // Moved along X only, so both near faces stay at z = 2 and the ball reaches them together.
    Box("zone2", {0.3f, 0, 3}, {2, 2, 2}, 0, true)->gameObject().AddComponent<Listener>(&log);
    SphereCollider* ball = Sphere("ball", {0, 0, 0}, 0.25f);
    int notices = 0;
    // A Ref turns false once its object is gone, so it can still be asked after the destroy, when
    // the ball pointer can no longer be used.
    Ref<GameObject> alive(&ball->gameObject());
    ball->gameObject().AddComponent<SelfDestruct>(&notices);
    auto* rb = ball->gameObject().AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->SetVelocity({0, 0, 5});
    for (int i = 0; i < 60 && alive; ++i) Frames(1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(notices, 1);
    // One zone may have been told of the ball before the ball got its own notice, or none may have
    // been, so both 0 and 1 lines are right.
    EXPECT_LE(log.size(), 1u);
    EXPECT_EQ(World::Current().ActiveScene().Find("ball"), nullptr);
    // Triggers are left out, which rules out both zones: a hit here could only be the ball.
    EXPECT_FALSE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, LayerMask::kEverything, QueryTriggerInteraction::Ignore));
    size_t before = log.size();
    Frames(30);
    EXPECT_EQ(log.size(), before);
}

TEST_F(Notices, DestroyedInOneStepIsSilentInTheNextStepOfTheSameFrame) {
    Floor();
    Box("zone", {0, 0.5f, 0}, {4, 0.4f, 4}, 0, true)->gameObject().AddComponent<Listener>(&log);
    GameObject* crate = Object("crate", {0, 1.2f, 0});
    crate->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    crate->AddComponent<Rigidbody>();
    // Long frames: several physics steps each, with the destroy flushed only at the frame's end.
    Destroy(crate);
    world.Step(4 * kFrame);
    EXPECT_TRUE(log.empty());
    world.Step(4 * kFrame);
    EXPECT_TRUE(log.empty());
    // The floor and the zone have no Rigidbody, so a count of zero means that the crate's body has
    // left the world.
    EXPECT_EQ(physics->bodyCount(), 0u);
}

TEST_F(Notices, DisabledColliderLeavesWithoutExitAndReentersWhenBack) {
    BoxCollider* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    zone->gameObject().AddComponent<Listener>(&log);
    GameObject* ball = Object("ball", {0, 0, 0});
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>()->useGravity = false;
    // The ball starts inside the zone, so the overlap is reported without any movement.
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter ball"}));
    log.clear();
    ball->SetActive(false);
    Frames(2);
    EXPECT_TRUE(log.empty());
    // Going inactive made physics forget the pair, so the same overlap counts as new and gives a
    // second enter.
    ball->SetActive(true);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter ball"}));
}

TEST_F(Notices, IgnoredLayerPairsPassThroughEachOther) {
    physics->IgnoreLayerCollision(0, 13);
    // Set as (0, 13) and asked as (13, 0): the order of the two layers makes no difference.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(13, 0));
    Floor()->gameObject().AddComponent<Listener>(&log);
    GameObject* ghost = Object("ghost", {0, 1, 0}, 13);
    ghost->AddComponent<BoxCollider>();
    ghost->AddComponent<Rigidbody>();
    GameObject* crate = Object("crate", {3, 1, 0}, 0);
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    Frames(90);
    EXPECT_LT(ghost->transform().GetPosition().y, -3.f);
    EXPECT_NEAR(crate->transform().GetPosition().y, 0.5f, 0.02f);
    // The crate has no Listener, so only the floor's side is logged, and the ghost passing through
    // leaves no line.
    EXPECT_EQ(log, (std::vector<std::string>{"floor hit crate"}));
    // Queries do not use the matrix: masks decide.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 20, LayerMask::GetMask({0})));
}

TEST_F(Notices, ChangingTheMatrixAffectsObjectsAlreadyTouching) {
    Floor();
    // Placed with its underside exactly on the floor, so it is in contact from the start.
    GameObject* crate = Object("crate", {0, 0.5f, 0}, 13);
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>();
    Frames(30);
    EXPECT_NEAR(crate->transform().GetPosition().y, 0.5f, 0.02f);
    Physics::IgnoreLayerCollision(13, 0);
    // Half a second of free fall is about 1.2 m, which takes the centre from 0.5 to about -0.7.
    // The test passes only if the floor stops holding the crate almost at once.
    Frames(30);
    EXPECT_LT(crate->transform().GetPosition().y, -0.5f);
}

}  // namespace
