#include <gtest/gtest.h>

#include <vector>

#include "TweenFixture.h"
#include "engine/core/Math.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

namespace {

class TweenTiming : public TweenFixture {};

// Starts a tween from its own Update, as game code does.
class StartsTweenInUpdate : public Component {
public:
    float value = 0;
    bool started = false;
    void Update() override {
        if (started) return;
        started = true;
        Tween::To([this] { return value; }, [this](float v) { value = v; }, 1.f, 1.f).SetEase(Ease::Linear);
    }
};

}  // namespace

TEST_F(TweenTiming, OneSecondMoveIsExactlyAtItsEndAfterOneSecond) {
    struct Case {
        const char* name;
        float dt;
        int frames;
    };
    // Float frame deltas never add up to exactly 1: the tween must still end on the last frame.
    for (const Case& c :
         {Case{"eighths", 0.125f, 8}, Case{"fiftieths", 0.02f, 50}, Case{"sixtieths", 1.f / 60, 60}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = world.ActiveScene().CreateGameObject("box");
        go->transform().SetPosition({1, 2, 3});
        int completions = 0;
        Tween t = DOMove(go->transform(), {11, -2, 3}, 1.f).SetEase(Ease::Linear).OnComplete([&] {
            ++completions;
        });
        for (int i = 0; i < c.frames - 1; ++i) world.Step(c.dt);
        EXPECT_FALSE(t.IsComplete());
        EXPECT_LT(go->transform().GetPosition().x, 11.f);
        world.Step(c.dt);
        EXPECT_TRUE(t.IsComplete());
        EXPECT_EQ(go->transform().GetPosition(), Vector3(11, -2, 3));
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
        Destroy(go);
        world.Step(c.dt);
    }
}

TEST_F(TweenTiming, MidwayValueFollowsTheEase) {
    struct Case {
        Ease ease;
        float at;
        float expected;
    };
    const std::vector<Case> cases = {
        {Ease::Linear, 0.5f, 5.f},       {Ease::Linear, 0.25f, 2.5f},     {Ease::InOutQuad, 0.5f, 5.f},
        {Ease::InOutQuad, 0.25f, 1.25f}, {Ease::InOutQuad, 0.75f, 8.75f}, {Ease::OutQuad, 0.5f, 7.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.at));
        float x = 0;
        Tween t = FloatTo(x, 10, 1).SetEase(c.ease);
        Run(c.at);
        EXPECT_NEAR(x, c.expected, 1e-5f);
        t.Kill();
    }
}

TEST_F(TweenTiming, DefaultEaseIsOutQuad) {
    float x = 0;
    FloatTo(x, 10, 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 7.5f);
}

TEST_F(TweenTiming, TweenMadeDuringAFrameFirstMovesInTheNextFrame) {
    GameObject* go = world.ActiveScene().CreateGameObject("starter");
    auto* c = go->AddComponent<StartsTweenInUpdate>();
    world.Step(kDt);
    EXPECT_TRUE(c->started);
    EXPECT_EQ(c->value, 0.f);
    world.Step(kDt);
    EXPECT_FLOAT_EQ(c->value, 0.125f);
    Run(0.875f);
    EXPECT_EQ(c->value, 1.f);
}

TEST_F(TweenTiming, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    float x = 0;
    int starts = 0;
    Tween t = FloatTo(x, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] { ++starts; });
    Run(0.25f);
    EXPECT_EQ(x, 0.f);
    EXPECT_TRUE(t.IsPlaying());
    x = 2;  // changed during the delay: the tween starts from here
    Run(0.25f);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(x, 2.f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 6.f);
    Run(0.5f);
    EXPECT_EQ(x, 10.f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTiming, CompletionCallbackRunsOnceAndNotAfter) {
    float x = 0;
    int completions = 0;
    int updates = 0;
    FloatTo(x, 1, 0.5f).OnComplete([&] { ++completions; }).OnUpdate([&] { ++updates; });
    Run(2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 4);
}

TEST_F(TweenTiming, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
    struct Case {
        bool complete;
        float expectedValue;
        int expectedCompletions;
    };
    for (const Case& c : {Case{false, 5.f, 0}, Case{true, 10.f, 1}}) {
        SCOPED_TRACE(c.complete ? "kill(complete)" : "kill");
        float x = 0;
        int completions = 0;
        Tween t = FloatTo(x, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        Run(0.5f);
        t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_FALSE(t.IsPlaying());
        Run(1);
        EXPECT_EQ(x, c.expectedValue);
        EXPECT_EQ(completions, c.expectedCompletions);
        t.Kill(true);  // a second kill does nothing
        EXPECT_EQ(completions, c.expectedCompletions);
    }
}

TEST_F(TweenTiming, KillWithCompleteBeforeItBeganStillEndsAtTheEnd) {
    float x = 3;
    Tween t = FloatTo(x, 10, 1).SetDelay(5);
    t.Kill(true);
    EXPECT_EQ(x, 10.f);
}

TEST_F(TweenTiming, RealTimeTweenRunsWhileTheGameIsPausedAndGameTimeOneWaits) {
    float game = 0, real = 0;
    FloatTo(game, 1, 1).SetEase(Ease::Linear);
    Tween r = FloatTo(real, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    Run(0.25f);
    Time::SetTimeScale(0);
    Run(0.5f);
    EXPECT_EQ(game, 0.25f);
    EXPECT_EQ(real, 0.75f);
    Time::SetTimeScale(0.5f);
    Run(0.25f);
    EXPECT_EQ(game, 0.375f);
    EXPECT_EQ(real, 1.f);
    EXPECT_TRUE(r.IsComplete());
}

TEST_F(TweenTiming, PausedTweenHoldsItsValueAndResumes) {
    float x = 0;
    Tween t = FloatTo(x, 1, 1).SetEase(Ease::Linear);
    Run(0.25f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Run(1);
    EXPECT_EQ(x, 0.25f);
    t.Play();
    Run(0.75f);
    EXPECT_EQ(x, 1.f);
}

TEST_F(TweenTiming, FromStartsAtTheGivenValueAtOnceAndGoesToTheCurrentOne) {
    float x = 4;
    FloatTo(x, 0, 1).SetEase(Ease::Linear).From();
    EXPECT_EQ(x, 0.f);
    Run(0.5f);
    EXPECT_EQ(x, 2.f);
    Run(0.5f);
    EXPECT_EQ(x, 4.f);
}

TEST_F(TweenTiming, RelativeEndIsAnOffsetFromTheStart) {
    float x = 4;
    FloatTo(x, 3, 1).SetRelative();
    Run(1);
    EXPECT_EQ(x, 7.f);
}

TEST_F(TweenTiming, ValueTypesInterpolate) {
    Quaternion q(1, 0, 0, 0);
    Color c{0, 0, 0, 1};
    Vector2 v(0, 0);
    int n = 0;
    Tween::To([&] { return q; }, [&](const Quaternion& x) { q = x; }, math::Euler(0, 90, 0), 1.f)
        .SetEase(Ease::Linear);
    Tween::To([&] { return c; }, [&](const Color& x) { c = x; }, Color{1, 0.5f, 0, 0}, 1.f)
        .SetEase(Ease::Linear);
    Tween::To([&] { return v; }, [&](const Vector2& x) { v = x; }, Vector2(4, -8), 1.f).SetEase(Ease::Linear);
    Tween::To([&] { return n; }, [&](int x) { n = x; }, 1000, 1.f).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(math::Angle(q, Quaternion(1, 0, 0, 0)), 45.f, 1e-3f);
    EXPECT_NEAR(math::Angle(q, math::Euler(0, 90, 0)), 45.f, 1e-3f);
    EXPECT_EQ(c, (Color{0.5f, 0.25f, 0, 0.5f}));
    EXPECT_EQ(v, Vector2(2, -4));
    EXPECT_EQ(n, 500);
    Run(0.5f);
    EXPECT_NEAR(math::Angle(q, math::Euler(0, 90, 0)), 0.f, 1e-2f);
    EXPECT_EQ(n, 1000);
}

TEST_F(TweenTiming, KeptTweenPlaysBackwardsToItsStartAndCanRestart) {
    float x = 0;
    int rewinds = 0;
    int completions = 0;
    Tween t = FloatTo(x, 8, 1)
                  .SetEase(Ease::Linear)
                  .SetAutoKill(false)
                  .OnRewind([&] { ++rewinds; })
                  .OnComplete([&] { ++completions; });
    Run(1.5f);
    EXPECT_EQ(x, 8.f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.PlayBackwards();
    Run(0.25f);
    EXPECT_EQ(x, 6.f);
    Run(1);
    EXPECT_EQ(x, 0.f);
    EXPECT_EQ(rewinds, 1);
    EXPECT_FALSE(t.IsPlaying());
    t.Restart();
    Run(0.5f);
    EXPECT_EQ(x, 4.f);
    Run(0.5f);
    EXPECT_EQ(completions, 2);
}

TEST_F(TweenTiming, ZeroDurationTweenEndsOnItsFirstFrame) {
    float x = 0;
    int completions = 0;
    FloatTo(x, 5, 0).OnComplete([&] { ++completions; });
    world.Step(kDt);
    EXPECT_EQ(x, 5.f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTiming, DelayedCallAndVirtualFloat) {
    int calls = 0;
    std::vector<float> seen;
    Tween::DelayedCall(0.5f, [&] { ++calls; });
    Tween::Float(10, 20, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Run(0.375f);
    EXPECT_EQ(calls, 0);
    Run(0.125f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 15, 17.5f, 20}));
    Run(1);
    EXPECT_EQ(calls, 1);
}
