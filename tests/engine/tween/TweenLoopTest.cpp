/*
 * Checks where a looping tween stands after a given time and how often its loop and completion
 * callbacks fire. A table drives one parameterized test over restart, yoyo and endless loops,
 * while two further tests cover a frame spanning several loops and an endless tween stopped by
 * Kill. Times in the table are multiples of the 0.125 s frame, so Run lands on them exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "TweenFixture.h"

using namespace engine;

namespace {

// A negative loop count means the tween repeats forever, so such a row can't be complete.
struct LoopCase {
    std::string name;
    int loops;
    LoopType type;
    float at;  // seconds into a 0 -> 10 linear tween of 1 s per loop
    float expected;
    bool complete;
};

class TweenLoops : public TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

}  // namespace

TEST_P(TweenLoops, ValueAtATime) {
    const LoopCase& c = GetParam();
    float x = 0;
    int steps = 0;
    Tween t =
        FloatTo(x, 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; });
    Run(c.at);
    EXPECT_FLOAT_EQ(x, c.expected);
    // The handle still answers after the tween has finished: it then reports complete and no
    // longer active.
    EXPECT_EQ(t.IsComplete(), c.complete);
    EXPECT_EQ(t.IsActive(), !c.complete);
    // Loops last 1 s, so whole seconds count finished loops. At 5 s with 3 loops the minimum caps
    // the count at 3.
    int loopsDone = static_cast<int>(c.at);
    EXPECT_EQ(steps, c.loops < 0 ? loopsDone : std::min(loopsDone, c.loops));
}

// In a yoyo, odd loops counted from 0 run backwards: 41.25 s is a quarter into loop 41, giving 10
// - 2.5 = 7.5. An even loop count therefore ends at the start value, an odd one at the end value.
INSTANTIATE_TEST_SUITE_P(
    Tween, TweenLoops,
    ::testing::Values(LoopCase{"RestartSecondLoopStartsOver", 3, LoopType::Restart, 1.25f, 2.5f, false},
                      LoopCase{"RestartThreeLoopsEndAtTheEnd", 3, LoopType::Restart, 3.f, 10.f, true},
                      LoopCase{"RestartLongAfterTheEnd", 3, LoopType::Restart, 5.f, 10.f, true},
                      LoopCase{"YoyoSecondLoopRunsBack", 3, LoopType::Yoyo, 1.25f, 7.5f, false},
                      LoopCase{"YoyoThirdLoopRunsForwardAgain", 3, LoopType::Yoyo, 2.25f, 2.5f, false},
                      LoopCase{"YoyoThreeLoopsEndAtTheEnd", 3, LoopType::Yoyo, 3.f, 10.f, true},
                      LoopCase{"YoyoTwoLoopsEndAtTheStart", 2, LoopType::Yoyo, 2.f, 0.f, true},
                      LoopCase{"ForeverRestartKeepsGoing", -1, LoopType::Restart, 40.25f, 2.5f, false},
                      LoopCase{"ForeverYoyoKeepsGoing", -1, LoopType::Yoyo, 41.25f, 7.5f, false}),
    [](const auto& info) { return info.param.name; });

TEST_F(TweenFixture, LoopsPassAStepThatCoversSeveralOfThem) {
    // A hitch of 0.3 s through loops of 0.1 s: every loop end is still reported.
    float x = 0;
    int steps = 0;
    int completions = 0;
    FloatTo(x, 1, 0.1f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completions; });
    // One step covers all three loops, and the third runs forward again, so x ends on 1.
    world.Step(0.3f);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenFixture, EndlessLoopOnlyEndsWhenKilled) {
    float x = 0;
    int completions = 0;
    Tween t = FloatTo(x, 1, 0.5f).SetLoops(-1).OnComplete([&] { ++completions; });
    Run(100);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(completions, 0);
    // 100 s of 0.5 s loops make 200.
    EXPECT_EQ(t.CompletedLoops(), 200);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}
