/*
 * Checks the easing functions as plain calls, with no world or tween running. Two tests walk the
 * enum by casting integers to Ease: one pins both ends of each curve, the other sends each name
 * through EaseName and back through EaseFromName. The rest sample chosen curves for interior
 * values and for overshoot beyond 0 and 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/Ease.h"

using namespace engine;

namespace {

// The loops below reach every curve only while InOutBounce stays the last enumerator and the
// values run from 0 without gaps.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

struct EasePoint {
    Ease ease;
    float t;
    float expected;
};

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(EaseName(e)));
        // The ends are compared exactly, unlike interior points, so rounding inside a formula must
        // not show at 0 or 1.
        EXPECT_EQ(EaseValue(e, 0.f), 0.f);
        EXPECT_EQ(EaseValue(e, 1.f), 1.f);
        // Out-of-range progress (a tween overshooting its end by a frame) is clamped.
        EXPECT_EQ(EaseValue(e, -0.5f), 0.f);
        EXPECT_EQ(EaseValue(e, 1.5f), 1.f);
    }
}

TEST(Ease, CurvesHaveTheirShapeInBetween) {
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, mirrored at 0.75 as 1 - 0.125 = 0.875.
    // OutBounce first touches 1 at 1 / 2.75, and InBounce is its mirror image.
    const std::vector<EasePoint> points = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.5f, 0.5f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InSine, 0.5f, 1 - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::OutBounce, 1 / 2.75f, 1.f},
        {Ease::InBounce, 1 - 1 / 2.75f, 0.f},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(std::string(EaseName(p.ease)) + " at " + std::to_string(p.t));
        EXPECT_NEAR(EaseValue(p.ease, p.t), p.expected, 1e-5f);
    }
}

TEST(Ease, BackAndElasticOvershootTheEnd) {
    float peakBack = 0, peakElastic = 0;
    // The peaks lie inside the range, so rounding gathered by adding 0.01 repeatedly does not
    // matter here.
    for (float t = 0; t <= 1; t += 0.01f) {
        peakBack = std::max(peakBack, EaseValue(Ease::OutBack, t));
        peakElastic = std::max(peakElastic, EaseValue(Ease::OutElastic, t));
    }
    EXPECT_GT(peakBack, 1.05f);
    EXPECT_GT(peakElastic, 1.05f);
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.f);
}

TEST(Ease, NamesFromContentAreCaseInsensitiveAndUnknownOnesAreRefused) {
    for (int i = 0; i < kEaseCount; ++i) {
        Ease e = static_cast<Ease>(i);
        // EaseFromName returns an optional, so an unrecognised name would compare unequal to e.
        EXPECT_EQ(EaseFromName(EaseName(e)), e);
    }
    EXPECT_EQ(EaseFromName("outcirc"), Ease::OutCirc);
    EXPECT_EQ(EaseFromName("LINEAR"), Ease::Linear);
    EXPECT_FALSE(EaseFromName("OutQaud").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
}
