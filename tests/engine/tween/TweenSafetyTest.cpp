#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "TweenFixture.h"
#include "engine/tween/TransformTweens.h"

using namespace engine;

namespace {

class TweenSafety : public TweenFixture {
protected:
    GameObject* Make(const char* name) { return world.ActiveScene().CreateGameObject(name); }
};

// Holds the handle of its own tween, as HUD components do.
class Fader : public Component {
public:
    float alpha = 1;
    Tween fade;
    void Start() override {
        fade = Tween::To([this] { return alpha; }, [this](float a) { alpha = a; }, 0.f, 1.f).SetTarget(this);
    }
};

}  // namespace

// Under AddressSanitizer a write through the freed transform would fail these.
TEST_F(TweenSafety, TweenOnADestroyedObjectStopsWithoutTouchingIt) {
    struct Case {
        const char* name;
        float destroyAfter;
    };
    for (const Case& c :
         {Case{"before its first frame", 0.f}, Case{"midway", 0.5f}, Case{"during its delay", 0.25f}}) {
        SCOPED_TRACE(c.name);
        GameObject* go = Make("box");
        int completions = 0;
        Tween t = DOMove(go->transform(), {10, 0, 0}, 1.f).SetDelay(c.destroyAfter == 0.25f ? 0.5f : 0.f);
        t.OnComplete([&] { ++completions; });
        Run(c.destroyAfter);
        Destroy(go);
        Run(2);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completions, 0);
        t.Kill(true);  // still safe: the target is gone, so nothing is applied or called
        t.Restart();
        EXPECT_EQ(completions, 0);
    }
}

TEST_F(TweenSafety, ComponentTargetDestroyedWithItsObject) {
    GameObject* go = Make("hud");
    auto* fader = go->AddComponent<Fader>();
    Run(0.25f);
    Tween handle = fader->fade;
    ASSERT_TRUE(handle.IsPlaying());
    Destroy(go);
    Run(1);
    EXPECT_FALSE(handle.IsActive());
}

TEST_F(TweenSafety, SequenceStopsWhenAStepTargetDiesAndSkipsItsLaterCallbacks) {
    GameObject* card = Make("card");
    int calls = 0;
    Sequence s = Sequence::Create()
                     .Append(DORotate(card->transform(), {0, 90, 0}, 0.5f))
                     .AppendCallback([&] { ++calls; })
                     .Append(DOScale(card->transform(), 2.f, 0.5f));
    Run(0.25f);
    Destroy(card);
    Run(1);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenSafety, SceneChangeStopsTweensOfTheOldScene) {
    GameObject* go = Make("menu");
    Tween t = DOLocalMoveY(go->transform(), 5, 1);
    Run(0.25f);
    world.ReplaceActiveScene("Next");
    Run(1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenSafety, HandleOutlivesItsWorldAndTheCapturesAreReleased) {
    auto captured = std::make_shared<int>(0);
    Tween kept;
    {
        World inner;
        kept = Tween::To([captured] { return 0.f; }, [captured](float) {}, 1.f, 5.f);
        inner.Step(kDt);
        EXPECT_GT(captured.use_count(), 1);
    }
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(captured.use_count(), 1);
    kept.Kill(true);
    kept.Play();
    EXPECT_FALSE(kept.IsPlaying());
}

TEST_F(TweenSafety, EmptyHandleIgnoresEverything) {
    Tween none;
    none.SetDelay(1).SetEase(Ease::InQuad).SetLoops(-1).OnComplete([] { FAIL(); });
    none.Play();
    none.Kill(true);
    none.Complete();
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.IsComplete());
    EXPECT_EQ(none.Duration(), 0.f);
}

TEST_F(TweenSafety, CallbacksMayKillCreateAndCompleteTweens) {
    float a = 0, b = 0, c = 0;
    Tween tb = FloatTo(b, 1, 1);
    Tween ta;
    std::optional<Tween> chained;
    ta = FloatTo(a, 1, 0.25f)
             .OnUpdate([&] {
                 ta.Kill();  // kills itself from inside its own callback
                 tb.Kill(true);
             })
             .OnComplete([&] { chained = FloatTo(c, 1, 0.25f); });
    world.Step(kDt);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(b, 1.f);
    EXPECT_FALSE(chained.has_value());

    float d = 0;
    FloatTo(d, 1, 0.25f).OnComplete([&] {
        chained = FloatTo(c, 1, 0.25f).SetEase(Ease::Linear);
        Tween::KillAll();  // also kills the one just made
    });
    Run(0.25f);
    ASSERT_TRUE(chained.has_value());
    EXPECT_FALSE(chained->IsActive());
    Run(0.5f);
    EXPECT_EQ(c, 0.f);
}

TEST_F(TweenSafety, ReplacingItsOwnCallbackWhileItRuns) {
    float x = 0;
    int first = 0, second = 0;
    Tween t;
    t = FloatTo(x, 1, 1).OnUpdate([&] {
        ++first;
        t.OnUpdate([&] { ++second; });
    });
    Run(0.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
}

TEST_F(TweenSafety, KillAllByTargetKillsOnlyThatTargetsTweens) {
    GameObject* a = Make("a");
    GameObject* b = Make("b");
    Tween ta1 = DOMoveX(a->transform(), 1, 1);
    Tween ta2 = DOScale(a->transform(), 2, 1);
    Tween tb = DOMoveX(b->transform(), 1, 1);
    auto& manager = TweenManager::Get();
    EXPECT_TRUE(manager.IsTweening(a));
    EXPECT_EQ(KillTweens(a->transform()), 2);
    EXPECT_FALSE(ta1.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_TRUE(tb.IsActive());
    EXPECT_FALSE(manager.IsTweening(a));
    EXPECT_EQ(Tween::KillAll(), 1);
    EXPECT_FALSE(tb.IsActive());
    Run(0.25f);
    EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenSafety, PauseAndPlayByTarget) {
    GameObject* a = Make("a");
    Tween t = DOMoveX(a->transform(), 1, 1).SetEase(Ease::Linear);
    auto& manager = TweenManager::Get();
    EXPECT_EQ(manager.PauseAll(a), 1);
    Run(0.5f);
    EXPECT_EQ(a->transform().GetPosition().x, 0.f);
    EXPECT_EQ(manager.PlayAll(a), 1);
    Run(0.5f);
    EXPECT_EQ(a->transform().GetPosition().x, 0.5f);
}

TEST_F(TweenSafety, RetargetingKeepsTheFirstTargetGuarding) {
    GameObject* moved = Make("moved");
    GameObject* other = Make("other");
    Tween t = DOMoveX(moved->transform(), 1, 1).SetTarget(other);
    EXPECT_EQ(Tween::KillAll(moved), 0);
    Destroy(moved);
    Run(0.5f);
    EXPECT_FALSE(t.IsActive());
}
