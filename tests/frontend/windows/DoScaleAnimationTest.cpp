/*
 * Checks the pulse of a highlighted button: a white copy of its image appears, grows, fades and is
 * destroyed, again and again while the button is shown. Each test builds a small canvas in the
 * menu's world, advances time in seconds and looks for the copy by name. Times are chosen just
 * before and just after each expected change.
 */
#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.h"
#include "engine/ui/Image.h"
#include "frontend/windows/DoScaleAnimation.h"

using namespace windowstest;

namespace {

// A highlighted button: its first child is the image that pulses.
struct Highlight {
    explicit Highlight(Menu& menu) {
        engine::Scene& scene = menu.app.world().ActiveScene();
        canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        button = scene.CreateGameObject("Button", &canvas->transform());
        // Kept inactive until the image child exists and invokeTime is set, because the component
        // picks up its image and starts waiting once it is enabled.
        button->SetActive(false);
        auto* rt = button->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {200, 80};
        engine::GameObject* glow = scene.CreateGameObject("Glow", &button->transform());
        auto* glowRect = glow->AddComponent<engine::RectTransform>();
        // Position, scale and colour all differ from what a pulse starts with, so the test can
        // tell which values the copy takes from the image and which it sets itself.
        glowRect->anchoredPosition = {30, -10};
        glowRect->sizeDelta = {180, 60};
        glow->transform().SetLocalScale({0.5f, 0.5f, 1});
        image = glow->AddComponent<engine::Image>();
        image->sprite = "UIInterface/Finish/ButtonFace";
        image->color = {1, 0, 0, 1};
        pulse = button->AddComponent<DoScaleAnimation>();
        pulse->invokeTime = 2;
        button->SetActive(true);
    }
    // Null when no pulse is under way. The pointer is good only until that pulse ends, so tests
    // ask again after letting time pass.
    engine::GameObject* Copy() const {
        engine::Transform* t = button->transform().Find("Glow Pulse");
        return t ? &t->gameObject() : nullptr;
    }
    engine::GameObject* canvas = nullptr;
    engine::GameObject* button = nullptr;
    engine::Image* image = nullptr;
    DoScaleAnimation* pulse = nullptr;
};

}  // namespace

TEST(DoScaleAnimation, EveryFewSecondsACopyOfTheImageGrowsAndFadesAway) {
    Menu menu;
    Highlight h(menu);
    // createImg was not set by the test; the component found it in the button's first child.
    EXPECT_EQ(h.pulse->createImg.Get(), h.image);
    menu.Seconds(1.9);
    EXPECT_EQ(h.Copy(), nullptr) << "the first pulse comes invokeTime after";
    // At 2.05 s the copy is about 0.05 s old: its scale is near 1 + 0.2 * 0.05 / 1.5 = 1.007 and
    // its alpha near 0.48, both within the tolerances below.
    menu.Seconds(0.15);
    engine::GameObject* copy = h.Copy();
    ASSERT_NE(copy, nullptr);
    auto* image = copy->GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, h.image->sprite);
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_EQ(image->color.r, 1);
    EXPECT_EQ(image->color.g, 1) << "tinted white";
    EXPECT_NEAR(image->color.a, 0.5f, 0.05f);
    auto* rect = copy->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition, engine::Vector2(0, 0)) << "centred on its parent";
    EXPECT_EQ(rect->sizeDelta, engine::Vector2(180, 60));
    EXPECT_NEAR(copy->transform().GetLocalScale().x, 1, 0.02f) << "starts at scale 1, not the image's";
    EXPECT_EQ(h.image->transform().GetLocalScale().x, 0.5f) << "the image itself is left alone";

    // The copy is now about 0.8 s into its 1.5 s, giving a scale near 1.107 and an alpha near
    // 0.23.
    menu.Seconds(0.75);
    EXPECT_NEAR(copy->transform().GetLocalScale().x, 1.1f, 0.02f) << "half way to 1.2, linearly";
    EXPECT_NEAR(image->color.a, 0.25f, 0.03f);
    // At 3.6 s, past the copy's end at about 3.5 s and before the next pulse at 4 s.
    menu.Seconds(0.8);
    EXPECT_EQ(h.Copy(), nullptr) << "destroyed after its 1.5 s";
    menu.Seconds(0.5);
    EXPECT_NE(h.Copy(), nullptr) << "the next pulse, invokeTime after the first";
}

TEST(DoScaleAnimation, AnImageDestroyedMeanwhileEndsThePulses) {
    Menu menu;
    Highlight h(menu);
    engine::Destroy(&h.image->gameObject());
    menu.Seconds(2.5);
    // The time has passed the first pulse at 2 s. Zero children means the original is gone and no
    // copy was made from it.
    EXPECT_EQ(h.button->transform().ChildCount(), 0);
}

TEST(DoScaleAnimation, AHiddenHighlightDoesNotPulse) {
    Menu menu;
    Highlight h(menu);
    h.button->SetActive(false);
    menu.Seconds(5);
    EXPECT_EQ(h.Copy(), nullptr);
    h.button->SetActive(true);
    // The wait starts over on showing: nothing after 1.9 s, a pulse by 2.1 s, whatever time went
    // by while hidden.
    menu.Seconds(1.9);
    EXPECT_EQ(h.Copy(), nullptr);
    menu.Seconds(0.2);
    EXPECT_NE(h.Copy(), nullptr);
}
