/*
 * Builds sequences out of small float tweens, steps the world by whole frames and checks values,
 * durations and the order of callbacks. The tests cover how steps are placed, how loops rewind or
 * reverse them, what killing does, which tweens a sequence refuses, nesting and running in
 * unscaled time. Run uses frames of 0.125 s, which floats hold exactly, so most values can be
 * compared with plain equality. Locals are captured by reference in the tweens and callbacks, so
 * they must outlive the last step of the world in their test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;

namespace {

class SequenceFixture : public TweenFixture {
protected:
    std::vector<std::string> log;

    // Builds a linear tween that logs its own start and end. The name is captured by value because
    // the callbacks run long after this call returns, while value is held by reference and must
    // stay alive until then.
    Tween Step(const std::string& name, float& value, float end, float duration) {
        return FloatTo(value, end, duration)
            .SetEase(Ease::Linear)
            .OnStart([this, name] { log.push_back(name + " start"); })
            .OnComplete([this, name] { log.push_back(name + " end"); });
    }
};

}  // namespace

TEST_F(SequenceFixture, StepsRunInOrderAndTheTotalIsTheirSum) {
    float a = 0, b = 0, c = 0;
    // Timeline: a runs 0 to 0.5, b 0.5 to 0.75, c 0.5 to 1, the interval 1 to 1.5, and the
    // callback sits at 1.5. Join places c at the start of b, and because c is longer it decides
    // where the interval begins.
    Sequence s = Sequence::Create()
                     .Append(Step("a", a, 1, 0.5f))
                     .Append(Step("b", b, 1, 0.25f))
                     .Join(Step("c", c, 1, 0.5f))
                     .AppendInterval(0.5f)
                     .AppendCallback([this] { log.push_back("callback"); })
                     .OnComplete([this] { log.push_back("sequence end"); });
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Run(0.5f);
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 0.f);
    Run(0.25f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(c, 0.5f);  // joined: started together with b
    // Reaches 1.375 s, one frame before the end, so the sequence is still waiting in its interval.
    Run(0.625f);
    EXPECT_TRUE(s.IsActive());
    Run(0.125f);
    EXPECT_FALSE(s.IsActive());
    // The callback at the very end of the timeline still fires, and does so before the sequence's
    // own OnComplete.
    EXPECT_EQ(log, (std::vector<std::string>{"a start", "a end", "b start", "c start", "b end", "c end",
                                             "callback", "sequence end"}));
}

TEST_F(SequenceFixture, ChainedFadesOfOneValueEachStartWhereThePreviousEnded) {
    // Fade in, hold, fade out: the third step must read the 1 the first one left.
    float alpha = 0;
    // The returned handle is dropped, yet the sequence keeps running as the world steps.
    Sequence::Create()
        .Append(FloatTo(alpha, 1, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .Append(FloatTo(alpha, 0, 0.5f).SetEase(Ease::Linear));
    Run(0.25f);
    EXPECT_EQ(alpha, 0.5f);
    Run(0.5f);
    EXPECT_EQ(alpha, 1.f);
    // At 1.25 s the last step is half done. Had it taken its start value at creation, when alpha
    // was 0, it would animate 0 to 0 and this would read 0 instead of 0.5.
    Run(0.5f);
    EXPECT_EQ(alpha, 0.5f);
    Run(0.25f);
    EXPECT_EQ(alpha, 0.f);
}

TEST_F(SequenceFixture, OneLongFrameThroughSeveralStepsLeavesEachAtItsEnd) {
    float x = 0, y = 0;
    std::vector<float> xWhenYStarted;
    // The second step logs x as it starts. It sees 3 only if the first step is brought to its end
    // before the next one begins, even when both fall within a single frame.
    Sequence::Create()
        .Append(FloatTo(x, 3, 0.1f))
        .Append(FloatTo(x, 5, 0.1f).OnStart([&] { xWhenYStarted.push_back(x); }))
        .Append(FloatTo(y, 2, 0.05f));
    // One frame of 0.3 s passes the whole 0.25 s timeline.
    world.Step(0.3f);
    EXPECT_EQ(x, 5.f);
    EXPECT_EQ(y, 2.f);
    EXPECT_EQ(xWhenYStarted, (std::vector<float>{3.f}));
}

TEST_F(SequenceFixture, InsertPlacesStepsAndCallbacksAtTheirTimes) {
    float a = 0;
    // Entries are added out of time order on purpose: they must fire by time, not by insertion.
    // The length is the latest end, 0.5 + 0.25 = 0.75.
    Sequence s = Sequence::Create()
                     .Insert(0.5f, Step("late", a, 1, 0.25f))
                     .InsertCallback(0.25f, [this] { log.push_back("quarter"); })
                     .InsertCallback(0, [this] { log.push_back("zero"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    world.Step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"zero"}));
    // Now at 0.5 s, exactly where the inserted step begins: its start callback has run, but the
    // value has not moved yet.
    Run(0.375f);
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "quarter", "late start"}));
    EXPECT_EQ(a, 0.f);
    Run(0.25f);
    EXPECT_EQ(a, 1.f);
}

TEST_F(SequenceFixture, PrependIntervalDelaysEverything) {
    float a = 0;
    // Prepending shifts the step already added from 0 to 0.5 s, so it is half done at 0.75 s.
    Sequence s = Sequence::Create().Append(FloatTo(a, 1, 0.5f).SetEase(Ease::Linear)).PrependInterval(0.5f);
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    Run(0.5f);
    EXPECT_EQ(a, 0.f);
    Run(0.25f);
    EXPECT_EQ(a, 0.5f);
}

TEST_F(SequenceFixture, RestartLoopsRewindTheStepsAndRepeatTheCallbacks) {
    float x = 0;
    int calls = 0;
    int completions = 0;
    Sequence::Create()
        .AppendCallback([&] { ++calls; })
        .Append(FloatTo(x, 1, 0.5f).SetEase(Ease::Linear))
        .Append(FloatTo(x, 3, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2)
        .OnComplete([&] { ++completions; });
    Run(0.75f);
    // At 0.75 s the second step is halfway from 1 to 3. Its start of 1 comes from the first step's
    // end, not from x at creation.
    EXPECT_EQ(x, 2.f);
    Run(0.5f);
    EXPECT_EQ(x, 0.5f);  // second loop: back through the first step from 0
    // The callback at time 0 belongs to each loop, so it has fired again, whereas OnComplete below
    // counts the whole sequence once.
    EXPECT_EQ(calls, 2);
    Run(0.75f);
    EXPECT_EQ(x, 3.f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(calls, 2);
}

TEST_F(SequenceFixture, YoyoSequenceRunsItsStepsBack) {
    float x = 0;
    Sequence::Create()
        .Append(FloatTo(x, 1, 0.5f).SetEase(Ease::Linear))
        .Append(FloatTo(x, 3, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    // The second loop plays the timeline from its end: 1.25 s maps back to position 0.75, where x
    // is 2, and 1.75 s maps to 0.25, where x is 0.5.
    Run(1.25f);
    EXPECT_EQ(x, 2.f);
    Run(0.5f);
    EXPECT_EQ(x, 0.5f);
    Run(0.25f);
    EXPECT_EQ(x, 0.f);
}

TEST_F(SequenceFixture, KillingTheSequenceStopsItsSteps) {
    float x = 0;
    int calls = 0;
    Sequence s =
        Sequence::Create().Append(FloatTo(x, 1, 1).SetEase(Ease::Linear)).AppendCallback([&] { ++calls; });
    Run(0.5f);
    // A plain kill leaves x where it was and drops the callback due at 1 s.
    s.Kill();
    Run(1);
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(calls, 0);
}

TEST_F(SequenceFixture, KillWithCompleteRunsTheRemainingStepsAndCallbacks) {
    float x = 0;
    int calls = 0;
    Sequence s =
        Sequence::Create().Append(FloatTo(x, 1, 1)).AppendCallback([&] { ++calls; }).Append(FloatTo(x, 4, 1));
    Run(0.25f);
    // Passing true jumps to the end: the callback between the steps still fires once and the later
    // step still lands on 4.
    s.Kill(true);
    EXPECT_EQ(x, 4.f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SequenceFixture, StepsMustBeNewTweensAndTheSequenceClosesWhenItBegins) {
    float running = 0, late = 0, inner = 0;
    Tween alreadyRunning = FloatTo(running, 1, 1).SetEase(Ease::Linear);
    Run(0.25f);
    Sequence s =
        Sequence::Create().Append(alreadyRunning).Append(FloatTo(inner, 1, 0.5f).SetEase(Ease::Linear));
    // Only inner counts towards the length, because a tween that has already begun is refused.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Run(0.25f);
    // The refused tween keeps running on its own.
    EXPECT_EQ(running, 0.5f);
    EXPECT_EQ(inner, 0.5f);
    // The sequence has begun, so this append is refused and its length stays 0.5. The tween plays
    // by itself and reaches 1 in the next 0.25 s.
    Tween tooLate = FloatTo(late, 1, 0.25f);
    s.Append(tooLate);
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Run(0.25f);
    EXPECT_EQ(late, 1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceFixture, SequencesNest) {
    float x = 0, y = 0;
    Sequence inner = Sequence::Create().Append(FloatTo(x, 1, 0.25f)).Append(FloatTo(y, 1, 0.25f));
    Sequence outer = Sequence::Create().AppendInterval(0.25f).Append(inner).SetLoops(2);
    // With false the length covers one loop: 0.25 of interval plus 0.5 of inner.
    EXPECT_FLOAT_EQ(outer.Duration(false), 0.75f);
    Run(0.5f);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(y, 0.f);
    Run(0.125f);
    // y is at half progress but reads 0.75 because these tweens keep the default ease. A linear
    // one would give 0.5.
    EXPECT_EQ(y, 0.75f);
    Run(0.25f);
    // Second loop, still in the leading interval: the inner steps were rewound.
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(y, 0.f);
    Run(0.625f);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(y, 1.f);
    EXPECT_FALSE(outer.IsActive());
    // A sequence never takes itself.
    Sequence self = Sequence::Create();
    // Accepting itself would make the sequence contain its own timeline, so the append must leave
    // the duration at 0.
    self.Append(self);
    EXPECT_FLOAT_EQ(self.Duration(), 0.f);
}

TEST_F(SequenceFixture, RealTimeSequenceRunsWhilePaused) {
    float x = 0;
    int calls = 0;
    Sequence::Create()
        .Append(FloatTo(x, 1, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++calls; })
        .SetUpdate(true);
    // With the scale at 0, scaled time stands still. SetUpdate(true) puts the sequence on unscaled
    // time, so it still advances with each step.
    Time::SetTimeScale(0);
    Run(0.5f);
    EXPECT_EQ(x, 1.f);
    EXPECT_EQ(calls, 1);
}
