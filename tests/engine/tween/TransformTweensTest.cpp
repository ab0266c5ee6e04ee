/*
 * Runs the Transform shorthands inside a stepped world and compares the resulting pose with values
 * worked out by hand. A table of cases feeds one parameterized test, which builds a parent and
 * child, starts the case's tween on the child, then calls its checks after 0.5 s and 1 s. The
 * parent is moved, turned and scaled, so world and local results differ and a shorthand working in
 * the wrong space fails. Two separate tests follow frame by frame what the two sampled moments
 * can't show: even rotation across loop ends and the swing of a punch.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

namespace {

// One row of the table. The name becomes part of the generated test name, so it must be unique and
// use only letters, digits and underscores. The tween must last exactly 1 s, since the test
// samples at 0.5 s and 1 s.
struct ShorthandCase {
    std::string name;
    std::function<Tween(Transform&)> start;  // a 1 s tween
    std::function<void(const Transform&)> checkMidway;
    std::function<void(const Transform&)> checkEnd;
};

// Compares by component with a tolerance, because going through the parent's rotation and scale
// leaves small rounding errors.
void Near(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// TweenFixture already derives from Test, so only the parameter interface is mixed in to provide
// GetParam.
class TransformTweens : public TweenFixture, public ::testing::WithParamInterface<ShorthandCase> {};

}  // namespace

// Every shorthand on a child of a moved, turned and scaled parent, from local pose (1, 2, 3).
TEST_P(TransformTweens, ReachMidwayAndEnd) {
    const ShorthandCase& c = GetParam();
    GameObject* parent = world.ActiveScene().CreateGameObject("parent");
    parent->transform().SetPosition({100, 0, 0});
    // A quarter turn about y swaps the x and z directions between world and local space but leaves
    // y alone, so a local y of 2 under scale 2 is a world y of 4.
    parent->transform().SetRotation(math::Euler(0, 90, 0));
    parent->transform().SetLocalScale(Vector3(2));
    GameObject* go = world.ActiveScene().CreateGameObject("child", &parent->transform());
    go->transform().SetLocalPosition({1, 2, 3});
    // Linear easing replaces whatever ease the shorthand set, which makes the midway value of a
    // plain move the mean of its start and end.
    c.start(go->transform()).SetEase(Ease::Linear);
    Run(0.5f);
    c.checkMidway(go->transform());
    Run(0.5f);
    c.checkEnd(go->transform());
}

// Each row gives the shorthand, the pose at half time and the pose at the end. Expected values
// follow from the child's local start: position (1, 2, 3), no rotation and scale 1. The punch row
// differs, because its scale rises to 1.25 midway and must come back to 1.
INSTANTIATE_TEST_SUITE_P(
    Tween, TransformTweens,
    ::testing::Values(
        ShorthandCase{"DOMove",
                      [](Transform& t) {
                          return DOMove(t, {100, 10, 0}, 1);
                      },
                      [](const Transform& t) {
                          // The child has moved by now, so its world start is recomputed from the
                          // original local position through the parent.
                          Vector3 start = t.GetParent()->TransformPoint({1, 2, 3});
                          Near(t.GetPosition(), (start + Vector3(100, 10, 0)) * 0.5f);
                      },
                      [](const Transform& t) {
                          Near(t.GetPosition(), {100, 10, 0});
                      }},
        ShorthandCase{"DOLocalMove",
                      [](Transform& t) {
                          return DOLocalMove(t, {3, 2, 1}, 1);
                      },
                      [](const Transform& t) {
                          Near(t.GetLocalPosition(), {2, 2, 2});
                      },
                      [](const Transform& t) {
                          Near(t.GetLocalPosition(), {3, 2, 1});
                      }},
        ShorthandCase{"DOLocalMoveX", [](Transform& t) { return DOLocalMoveX(t, 5, 1); },
                      [](const Transform& t) {
                          // Only x moves, from 1 to 5, so halfway is 3. The other components must
                          // keep their start values.
                          Near(t.GetLocalPosition(), {3, 2, 3});
                      },
                      [](const Transform& t) {
                          Near(t.GetLocalPosition(), {5, 2, 3});
                      }},
        ShorthandCase{"DOLocalMoveY", [](Transform& t) { return DOLocalMoveY(t, -2, 1); },
                      [](const Transform& t) {
                          // Halfway from 2 to -2 is 0, which also covers a move through zero.
                          Near(t.GetLocalPosition(), {1, 0, 3});
                      },
                      [](const Transform& t) {
                          Near(t.GetLocalPosition(), {1, -2, 3});
                      }},
        ShorthandCase{"DOMoveY", [](Transform& t) { return DOMoveY(t, 8, 1); },
                      [](const Transform& t) { EXPECT_NEAR(t.GetPosition().y, 6, 1e-4f); },
                      [](const Transform& t) {
                          // A world y of 8 is a local y of 4 under the parent's scale of 2. The
                          // full comparison also proves that world x and z stayed put. The midway
                          // 6 is the mean of 4 and 8.
                          Near(t.GetPosition(), t.GetParent()->TransformPoint({1, 4, 3}));
                      }},
        ShorthandCase{"DOScaleUniform", [](Transform& t) { return DOScale(t, 3.f, 1); },
                      [](const Transform& t) { Near(t.GetLocalScale(), Vector3(2)); },
                      [](const Transform& t) { Near(t.GetLocalScale(), Vector3(3)); }},
        ShorthandCase{"DOScaleVector", [](Transform& t) { return DOScale(t, Vector3(1, 3, 5), 1); },
                      [](const Transform& t) {
                          // Each axis runs from 1 to its own target, so x, whose target is 1,
                          // stays still.
                          Near(t.GetLocalScale(), {1, 2, 3});
                      },
                      [](const Transform& t) {
                          Near(t.GetLocalScale(), {1, 3, 5});
                      }},
        ShorthandCase{"DOLocalRotateFast",
                      [](Transform& t) {
                          return DOLocalRotate(t, {0, 90, 0}, 1);
                      },
                      [](const Transform& t) {
                          // Rotations are compared by the angle between them, in degrees, rather
                          // than by component, since a quaternion and its negation describe the
                          // same rotation.
                          EXPECT_NEAR(math::Angle(t.GetLocalRotation(), math::Euler(0, 45, 0)), 0, 1e-2f);
                      },
                      [](const Transform& t) {
                          EXPECT_NEAR(math::Angle(t.GetLocalRotation(), math::Euler(0, 90, 0)), 0, 1e-2f);
                      }},
        ShorthandCase{"DORotateWorld",
                      [](Transform& t) {
                          return DORotate(t, {0, 0, 0}, 1);
                      },
                      [](const Transform& t) {
                          // The child has no local rotation, so it starts at the parent's world
                          // turn of 90 about y. Halfway to zero is 45.
                          EXPECT_NEAR(math::Angle(t.GetRotation(), math::Euler(0, 45, 0)), 0, 1e-2f);
                      },
                      [](const Transform& t) {
                          EXPECT_NEAR(math::Angle(t.GetRotation(), Quaternion(1, 0, 0, 0)), 0, 1e-2f);
                      }},
        ShorthandCase{"DOLocalRotateFullTurn",
                      [](Transform& t) {
                          // A full turn ends in the orientation it started from, so reducing the
                          // target to the shortest way would produce no motion. FastBeyond360
                          // keeps the 360 degrees.
                          return DOLocalRotate(t, {0, 0, 360}, 1, RotateMode::FastBeyond360).SetRelative();
                      },
                      [](const Transform& t) {
                          // This is the check that proves the turn happened, as the end pose alone
                          // equals the start pose.
                          EXPECT_NEAR(math::Angle(t.GetLocalRotation(), math::Euler(0, 0, 180)), 0, 1e-2f);
                      },
                      [](const Transform& t) {
                          EXPECT_NEAR(math::Angle(t.GetLocalRotation(), Quaternion(1, 0, 0, 0)), 0, 1e-2f);
                      }},
        ShorthandCase{"DOPunchScaleReturnsToTheStart",
                      [](Transform& t) { return DOPunchScale(t, Vector3(0.5f), 1, 1); },
                      [](const Transform& t) { Near(t.GetLocalScale(), Vector3(1.25f)); },
                      [](const Transform& t) { Near(t.GetLocalScale(), Vector3(1)); }}),
    [](const auto& info) { return info.param.name; });

TEST_F(TweenFixture, FullTurnLoopsStaySmoothAcrossTheWrap) {
    GameObject* spinner = world.ActiveScene().CreateGameObject("spinner");
    // A turn of 360 degrees per 1 s loop at 0.125 s per frame is 45 degrees each frame.
    DOLocalRotate(spinner->transform(), {0, 0, -360}, 1, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    // Read before the first step, so the first frame is measured as well.
    Quaternion previous = spinner->transform().GetLocalRotation();
    // Forty frames are 5 s, which crosses a loop end on every eighth frame. A pause or a jump
    // there would make that frame's angle differ from 45.
    for (int i = 0; i < 40; ++i) {
        world.Step(kDt);
        Quaternion now = spinner->transform().GetLocalRotation();
        EXPECT_NEAR(math::Angle(previous, now), 45.f, 1e-2f) << "frame " << i;
        previous = now;
    }
}

TEST_F(TweenFixture, PunchSwingsBothWaysAndDiesAway) {
    GameObject* go = world.ActiveScene().CreateGameObject("icon");
    DOPunchScale(go->transform(), Vector3(1), 1, 6, 1);
    float lowest = 1, highest = 1;
    // Frames of 1/64 s are fine enough to catch the swings, and 64 of them add up to exactly 1 s,
    // so the punch has finished when the loop ends.
    for (int i = 0; i < 64; ++i) {
        world.Step(1.f / 64);
        lowest = std::min(lowest, go->transform().GetLocalScale().x);
        highest = std::max(highest, go->transform().GetLocalScale().x);
    }
    // The scale starts at 1, so these bounds require a swing to each side of it. The last check
    // requires it to settle back at 1.
    EXPECT_GT(highest, 1.5f);
    EXPECT_LT(lowest, 0.8f);
    EXPECT_FLOAT_EQ(go->transform().GetLocalScale().x, 1.f);
}
