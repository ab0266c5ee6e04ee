/*
 * Checks how a sound's distance and direction become a left and a right gain. The parameterized
 * cases feed distances to the static Attenuation function for both rolloff modes, while the other
 * tests call Compute with a position, settings and a listener pose and compare the two returned
 * gains. Settings are filled in the order spatial blend, minimum distance, maximum distance,
 * rolloff mode, and the expected numbers depend on that order.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSpatializer.h"

using namespace engine;

namespace {

struct AttenuationCase {
    AudioRolloffMode mode;
    float distance;
    float expected;
};

class SpatialAttenuation : public ::testing::TestWithParam<AttenuationCase> {};

}  // namespace

TEST_P(SpatialAttenuation, FollowsTheRolloffBetweenMinAndMaxDistance) {
    const AttenuationCase& c = GetParam();
    // With a minimum of 2 and a maximum of 20, logarithmic rolloff is minimum over distance, so 4
    // gives 2/4 = 0.5. Linear rolloff is the share of the range still left, so 11 gives (20 -
    // 11)/(20 - 2) = 0.5.
    AudioSpatializer::Settings s{1.f, 2.f, 20.f, c.mode};
    EXPECT_NEAR(AudioSpatializer::Attenuation(c.distance, s), c.expected, 1e-6f) << "distance " << c.distance;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpatialAttenuation,
    ::testing::Values(
        // Closer than minDistance: full loudness.
        AttenuationCase{AudioRolloffMode::Logarithmic, 0.5f, 1.f},
        AttenuationCase{AudioRolloffMode::Linear, 0.5f, 1.f},
        AttenuationCase{AudioRolloffMode::Logarithmic, 2.f, 1.f},
        AttenuationCase{AudioRolloffMode::Linear, 2.f, 1.f},
        AttenuationCase{AudioRolloffMode::Logarithmic, 4.f, 0.5f},
        AttenuationCase{AudioRolloffMode::Linear, 11.f, 0.5f},
        // At and beyond maxDistance: linear is silent, logarithmic holds its value there.
        AttenuationCase{AudioRolloffMode::Logarithmic, 20.f, 0.1f},
        AttenuationCase{AudioRolloffMode::Logarithmic, 200.f, 0.1f},
        AttenuationCase{AudioRolloffMode::Linear, 20.f, 0.f},
        AttenuationCase{AudioRolloffMode::Linear, 200.f, 0.f}));

TEST(SpatialPanning, ASoundOnTheRightIsLouderInTheRightEar) {
    AudioListenerPose listener;
    AudioSpatializer::Settings s{1.f, 1.f, 100.f, AudioRolloffMode::Logarithmic};
    auto right = AudioSpatializer::Compute({5, 0, 0}, s, &listener);
    // The attenuation is 1/5 = 0.2. The near ear gets all of it, the other ear that value scaled
    // by kFarEar.
    EXPECT_NEAR(right.right, 0.2f, 1e-5f);
    EXPECT_NEAR(right.left, 0.2f * AudioSpatializer::kFarEar, 1e-5f);
    auto ahead = AudioSpatializer::Compute({0, 0, 5}, s, &listener);
    EXPECT_FLOAT_EQ(ahead.left, ahead.right);
}

TEST(SpatialPanning, TurningTheListenerAroundSwapsTheSides) {
    AudioListenerPose listener;
    // Half a turn about the vertical axis points the listener's right side along negative x, so a
    // sound at positive x is now on the left.
    listener.rotation = glm::angleAxis(glm::radians(180.f), Vector3(0, 1, 0));
    AudioSpatializer::Settings s{1.f, 1.f, 100.f, AudioRolloffMode::Linear};
    auto g = AudioSpatializer::Compute({3, 0, 0}, s, &listener);
    EXPECT_GT(g.left, g.right);
}

TEST(SpatialBlend, MixesFlatStereoWithThePositionedSound) {
    AudioListenerPose listener;
    AudioSpatializer::Settings s{0.f, 1.f, 10.f, AudioRolloffMode::Linear};
    // Distance 100 is far beyond the maximum of 10, so full gain here shows that a blend of 0
    // ignores the position.
    auto flat = AudioSpatializer::Compute({100, 0, 0}, s, &listener);
    EXPECT_FLOAT_EQ(flat.left, 1.f);
    EXPECT_FLOAT_EQ(flat.right, 1.f);
    s.spatialBlend = 0.5f;
    auto half = AudioSpatializer::Compute({100, 0, 0}, s, &listener);  // beyond max: 3D part silent
    EXPECT_FLOAT_EQ(half.left, 0.5f);
    EXPECT_FLOAT_EQ(half.right, 0.5f);
}

TEST(SpatialBlend, WithoutAListenerOnlyTheFlatPartIsHeard) {
    AudioSpatializer::Settings s{0.75f, 1.f, 10.f, AudioRolloffMode::Logarithmic};
    auto g = AudioSpatializer::Compute({0, 0, 0}, s, nullptr);
    // The flat share is 1 - 0.75 = 0.25. The positioned share adds nothing without a listener,
    // even at distance zero.
    EXPECT_FLOAT_EQ(g.left, 0.25f);
    EXPECT_FLOAT_EQ(g.right, 0.25f);
}
