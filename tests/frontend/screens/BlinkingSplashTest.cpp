/*
 * Follows the alpha of a blinking label frame by frame and compares it with a timetable worked out
 * from the label's settings. Make builds the label and notes the game time at which it was
 * enabled; Elapsed measures from there. The parameterised test steps the world past the end of the
 * sequence, checking the wait, the range of each fade, its target and the final rest. A second
 * test covers disabling and enabling halfway.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "frontend/screens/BlinkingSplash.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

struct BlinkCase {
    const char* name;
    float delayTime;
    float splashTime;
    int blinkTimes;
    float alphaMax;
    float alphaMin;
    float timeScale;
};

class BlinkingSplashTest : public ::testing::Test {
protected:
    // The time scale is global, so a slow-motion case would otherwise slow every test after it.
    ~BlinkingSplashTest() override { engine::Time::SetTimeScale(1); }

    // The settings are written while the label is inactive, so they are in place when
    // SetActive(true) enables the component. `began` is read right after that, since the delay
    // counts from enabling.
    BlinkingSplash* Make(const BlinkCase& k) {
        engine::GameObject* label = world.ActiveScene().CreateGameObject("Loading");
        label->SetActive(false);
        group = label->AddComponent<engine::CanvasGroup>();
        auto* blink = label->AddComponent<BlinkingSplash>();
        blink->delayTime = k.delayTime;
        blink->splashTime = k.splashTime;
        blink->blinkTimes = k.blinkTimes;
        blink->blinkAlphaMax = k.alphaMax;
        blink->blinkAlphaMin = k.alphaMin;
        label->SetActive(true);
        began = engine::Time::timeAsDouble();
        return blink;
    }
    double Elapsed() const { return engine::Time::timeAsDouble() - began; }

    engine::World world;
    engine::CanvasGroup* group = nullptr;
    double began = 0;
};

class BlinkSequence : public BlinkingSplashTest, public ::testing::WithParamInterface<BlinkCase> {};

// Transparent when enabled and through the delay; then `blinkTimes` fades of splashTime /
// blinkTimes each, to the maximum, the minimum, the maximum, ..., and a last one to fully
// opaque, where it stays. All in game time.
TEST_P(BlinkSequence, ItBlinksBetweenItsBoundsAfterTheDelayAndEndsFullyOpaque) {
    const BlinkCase& k = GetParam();
    engine::Time::SetTimeScale(k.timeScale);
    BlinkingSplash* blink = Make(k);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "transparent as soon as it is enabled";
    const double step = k.splashTime / k.blinkTimes;
    EXPECT_NEAR(blink->StepTime(), step, 1e-6);

    // The target of each fade and when it ends.
    std::vector<std::pair<double, float>> ends;
    // Even indexes go to the maximum, odd ones to the minimum. With a delay of 0.5 and 0.6 / 3 =
    // 0.2 per fade, the targets are 0.9 at 0.7 s, 0.2 at 0.9 s, 0.9 at 1.1 s and finally 1 at 1.3
    // s.
    for (int i = 0; i < k.blinkTimes; ++i)
        ends.push_back({k.delayTime + step * (i + 1), i % 2 ? k.alphaMin : k.alphaMax});
    ends.push_back({k.delayTime + step * (k.blinkTimes + 1), 1.f});
    const double finished = ends.back().first;

    // Game time that passes in one step: at a scale of 0.5 a step of 1/60 s moves the clock by
    // 1/120 s. The tolerances below are in this unit.
    const double frame = kFrame * k.timeScale;
    size_t next = 0;
    float lowest = 1, highest = 0;
    // The extra second shows that the label stays opaque after its last fade.
    while (Elapsed() < finished + 1) {
        world.Step(kFrame);
        const double t = Elapsed();
        const float a = group->alpha;
        if (t < k.delayTime - frame) {
            EXPECT_FLOAT_EQ(a, 0) << "still waiting at " << t;
        }
        if (t > finished + 2 * frame) {
            EXPECT_FLOAT_EQ(a, 1) << "done at " << t;
        }
        // Each fade stays between where it came from and where it goes.
        if (next < ends.size()) {
            const float from = next == 0 ? 0.f : ends[next - 1].second;
            const float to = ends[next].second;
            EXPECT_GE(a, std::min(from, to) - 1e-4f) << "at " << t;
            EXPECT_LE(a, std::max(from, to) + 1e-4f) << "at " << t;
        }
        // The frame closest to the end of a fade shows its target.
        while (next < ends.size() && t >= ends[next].first - frame / 2) {
            SCOPED_TRACE("fade " + std::to_string(next + 1) + " at " + std::to_string(t));
            EXPECT_NEAR(a, ends[next].second, 0.02f);
            ++next;
        }
        // The blinks themselves, before the last fade.
        if (t > k.delayTime + step / 2 && t <= k.delayTime + step * k.blinkTimes + frame / 2) {
            // Sampling begins half a step into the first fade, so its start from 0 is not taken
            // for the minimum, and stops before the last fade, whose climb to 1 would pass the
            // maximum. For the 0.5 s delay that is from 0.6 s to 1.1 s.
            lowest = std::min(lowest, a);
            highest = std::max(highest, a);
        }
    }
    EXPECT_EQ(next, ends.size());
    EXPECT_NEAR(highest, k.alphaMax, 0.02f) << "never brighter than the maximum while blinking";
    // A single blink only rises to the maximum, so there is no minimum to reach.
    if (k.blinkTimes > 1) {
        EXPECT_NEAR(lowest, k.alphaMin, 0.02f) << "down to the minimum between";
    }
}

INSTANTIATE_TEST_SUITE_P(BlinkingSplash, BlinkSequence,
                         ::testing::Values(BlinkCase{"ClassDefaults", 0, 0.25f, 3, 1, 0, 1},
                                           BlinkCase{"AfterADelay", 0.5f, 0.6f, 3, 0.9f, 0.2f, 1},
                                           BlinkCase{"FourBlinksEndOnTheMinimum", 0.25f, 1, 4, 0.8f, 0.1f, 1},
                                           BlinkCase{"OneBlink", 0, 0.5f, 1, 0.6f, 0, 1},
                                           BlinkCase{"InSlowMotion", 0.5f, 0.6f, 3, 0.9f, 0.2f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Disabled halfway, it stays where it was; enabled again it starts over from transparent.
TEST_F(BlinkingSplashTest, DisablingStopsItAndEnablingStartsItOver) {
    // The delay is 0.2 s and each fade 0.2 s, so 0.3 s falls in the middle of the first fade and
    // the whole sequence ends at 1.0 s.
    BlinkingSplash* blink = Make({"", 0.2f, 0.6f, 3, 1, 0.2f, 1});
    while (Elapsed() < 0.3) world.Step(kFrame);
    const float halfway = group->alpha;
    ASSERT_GT(halfway, 0.f);
    blink->SetEnabled(false);
    // Two seconds, enough for a sequence still running to reach 1.
    for (int i = 0; i < 120; ++i) world.Step(kFrame);
    EXPECT_FLOAT_EQ(group->alpha, halfway);
    blink->SetEnabled(true);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    began = engine::Time::timeAsDouble();
    while (Elapsed() < 0.15) world.Step(kFrame);
    EXPECT_FLOAT_EQ(group->alpha, 0) << "the delay again";
    while (Elapsed() < 1.2) world.Step(kFrame);
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

}  // namespace
