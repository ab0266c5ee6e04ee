/*
 * Tests the conversions between local and world space, changes of parent, and the reading of Euler
 * angles. The fixture places a child under a parent that is moved, turned and scaled all at once,
 * so a conversion that leaves out one of the three or applies them in the wrong order gives a
 * visibly different result. Rotations are compared as rotations where several sets of numbers can
 * describe the same one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-4f;

// The label names the failing quantity, since the reported line lies in this helper and not in the
// test.
void ExpectNear(const Vector3& a, const Vector3& b, const char* what, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The same rotation (q and -q are one rotation).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, const char* what) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so 1
    // means equal, and the absolute value merges q with -q.
    EXPECT_NEAR(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.f, kTol) << what;
}

class TransformTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = &world.ActiveScene().CreateGameObject("parent")->transform();
        parent->SetPosition({1, 2, 3});
        parent->SetEulerAngles({0, 90, 0});
        parent->SetLocalScale({2, 2, 2});
        // Created with the parent's transform, so its local values are relative to the parent from
        // the start.
        child = &world.ActiveScene().CreateGameObject("child", parent)->transform();
    }
    World world;
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

}  // namespace

TEST_F(TransformTest, ChildOfRotatedScaledParentPlacesInWorld) {
    child->SetLocalPosition({1, 0, 0});
    // Yaw 90 turns +X to -Z; the parent's scale doubles the offset.
    ExpectNear(child->GetPosition(), {1, 2, 1}, "world position");
    ExpectNear(parent->Forward(), {1, 0, 0}, "parent forward");
    ExpectNear(child->GetLossyScale(), {2, 2, 2}, "lossy scale");

    // The world offset from the parent is (0, 4, 0); the turn about Y leaves it alone and the
    // scale halves it.
    child->SetPosition({1, 6, 3});
    ExpectNear(child->GetLocalPosition(), {0, 2, 0}, "local from world");

    child->SetLocalEulerAngles({0, 45, 0});
    ExpectNear(child->GetEulerAngles(), {0, 135, 0}, "world euler");
    // World yaw 0 under a parent at 90 needs a local yaw of -90, which reads back as 270.
    child->SetRotation(math::Euler(0, 0, 0));
    ExpectNear(child->GetLocalEulerAngles(), {0, 270, 0}, "local euler from world");
}

TEST_F(TransformTest, PointsRoundTripThroughLocalSpace) {
    child->SetLocalPosition({0.5f, -1, 2});
    child->SetLocalEulerAngles({30, -20, 10});
    child->SetLocalScale({1, 3, 0.5f});
    const std::vector<Vector3> points = {{0, 0, 0}, {1, 2, 3}, {-4, 0.25f, 9}, {100, -50, 7}};
    for (const Vector3& p : points) {
        ExpectNear(child->InverseTransformPoint(child->TransformPoint(p)), p, "point");
        ExpectNear(child->TransformPoint(child->InverseTransformPoint(p)), p, "world point");
        ExpectNear(child->InverseTransformDirection(child->TransformDirection(p)), p, "direction");
    }
    ExpectNear(child->TransformPoint({0, 0, 0}), child->GetPosition(), "origin");
    // One unit forward doubles to 2, turns from +Z to +X and is added to (1, 2, 3).
    ExpectNear(parent->TransformPoint({0, 0, 1}), {3, 2, 3}, "parent forward point");
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalValuesAsAsked) {
    Transform* other = &world.ActiveScene().CreateGameObject("other")->transform();
    other->SetPosition({-5, 0, 0});
    other->SetEulerAngles({0, -30, 0});
    child->SetLocalPosition({1, 1, 1});
    child->SetLocalEulerAngles({10, 20, 0});
    Vector3 worldPos = child->GetPosition();
    Quaternion worldRot = child->GetRotation();
    Vector3 worldScale = child->GetLossyScale();

    // The scale can be kept because both parents scale evenly: the child's local scale becomes 2
    // to make up for the lost factor.
    child->SetParent(other, true);
    ExpectNear(child->GetPosition(), worldPos, "kept position");
    ExpectSameRotation(child->GetRotation(), worldRot, "kept rotation");
    ExpectNear(child->GetLossyScale(), worldScale, "kept scale");

    Vector3 local = child->GetLocalPosition();
    // With false the local numbers stay, so the child moves in the world.
    child->SetParent(parent, false);
    ExpectNear(child->GetLocalPosition(), local, "kept local position");
    EXPECT_EQ(parent->GetChild(0), child);
    EXPECT_EQ(other->ChildCount(), 0);

    // A parent never becomes its own descendant.
    parent->SetParent(child, true);
    EXPECT_EQ(parent->GetParent(), nullptr);
}

TEST_F(TransformTest, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 in;
        Vector3 out;  // the same rotation as read back, in [0, 360)
        float tol = kTol;
    };
    // Negative and overlong angles wrap into range: -10 becomes 350 and 370 becomes 10. All
    // pitches lie within 90 degrees of level (300 is -60); beyond that, another triple for the
    // same rotation could be read back.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 370, 0}, {0, 10, 0}},
        {{45, 0, 0}, {45, 0, 0}},
        {{0, 0, 180}, {0, 0, 180}},
        {{300, 200, 100}, {300, 200, 100}},
        // Close to straight down yaw and roll shrink to a sliver of the matrix: float keeps less.
        {{89, 45, 10}, {89, 45, 10}, 1e-3f},
    };
    for (const Case& c : cases) {
        Vector3 back = math::ToEuler(math::Euler(c.in));
        ExpectNear(back, c.out, "angles", c.tol);
        ExpectSameRotation(math::Euler(back), math::Euler(c.in), "rotation");
    }
    // Looking straight down, roll and yaw turn about the same axis: only the rotation survives.
    for (Vector3 e : {Vector3(90, 30, 20), Vector3(-90, 10, 40)})
        ExpectSameRotation(math::Euler(math::ToEuler(math::Euler(e))), math::Euler(e), "gimbal lock");
}
