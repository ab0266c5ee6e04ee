/*
 * Runs UI tweens on a bare world in fixed 1/60 s frames and checks the widget fields halfway,
 * after the end and once the widget is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"

using namespace engine;

namespace {

// Rounds to whole frames: 0.5 s is 30 steps and 0.2 s is 12. Adding 0.5 before the cast keeps
// float error from dropping a frame.
void RunSeconds(World& w, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.f + 0.5f); ++i) w.Step(1.f / 60.f);
}

}  // namespace

TEST(UiTweens, FadesColoursAndMovesWidgetsToTheirEnds) {
    World world;
    GameObject* go = world.ActiveScene().CreateGameObject("w");
    auto* rt = go->AddComponent<RectTransform>();
    auto* img = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    GameObject* label = world.ActiveScene().CreateGameObject("t");
    auto* text = label->AddComponent<Text>();

    DOFade(*img, 0.f, 1.f).SetEase(Ease::Linear);
    DOFade(*group, 0.25f, 1.f).SetEase(Ease::Linear);
    DOColor(*text, Color{1, 0, 0, 1}, 1.f).SetEase(Ease::Linear);
    DOAnchorPos(*rt, Vector2(40, -20), 1.f).SetEase(Ease::Linear);
    DOSizeDelta(*rt, Vector2(300, 50), 1.f).SetEase(Ease::Linear);

    RunSeconds(world, 0.5f);
    // Linear easing puts the fade at half here. The 0.03 tolerance covers one step of 1/60.
    EXPECT_NEAR(img->color.a, 0.5f, 0.03f);
    EXPECT_NEAR(rt->anchoredPosition.x, 20.f, 1.f);
    RunSeconds(world, 0.6f);
    // 66 frames have run, past the 60 the tweens take, so the end values must be exact.
    EXPECT_FLOAT_EQ(img->color.a, 0.f);
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_EQ(text->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(rt->anchoredPosition, Vector2(40, -20));
    EXPECT_EQ(rt->sizeDelta, Vector2(300, 50));
}

TEST(UiTweens, AFadeStopsSafelyWhenItsWidgetIsDestroyed) {
    World world;
    GameObject* go = world.ActiveScene().CreateGameObject("w");
    auto* img = go->AddComponent<Image>();
    Tween t = DOFade(*img, 0.f, 1.f);
    RunSeconds(world, 0.2f);
    Destroy(go);
    // A tween still running in these frames would write to the destroyed image.
    RunSeconds(world, 1.f);
    EXPECT_FALSE(t.IsActive());
}
