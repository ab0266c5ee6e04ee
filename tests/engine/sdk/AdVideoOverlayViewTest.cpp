/*
 * These tests check the on-screen side of a rewarded video by tapping where a player would. SetUp
 * builds a full-screen game button, loads a video and counts rewards, closes and game clicks. Each
 * test shows the video, lets frames pass, then reads the overlay view or taps it through the event
 * system. Taps act on the view, but their notices need further Run calls to arrive.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/AdVideoOverlayView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawListBuilder.h"
#include "engine/ui/UiEventSystem.h"

using namespace engine;

namespace {

// A game screen with a button of its own under the video, and a person's finger.
class AdVideoOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas::SetScreenSize({1280, 720});
        events = world.AddSystem(std::make_unique<UiEventSystem>());
        GameObject* game = world.ActiveScene().CreateGameObject("GameCanvas");
        game->AddComponent<RectTransform>();
        game->AddComponent<Canvas>()->sortingOrder = 100;
        GameObject* buttonObj = world.ActiveScene().CreateGameObject("Fire", &game->transform());
        auto* rt = buttonObj->AddComponent<RectTransform>();
        // Stretched anchors with no size difference make the button fill the whole canvas, so a
        // tap that the overlay does not catch adds to gameClicks.
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
        buttonObj->AddComponent<Image>();
        buttonObj->AddComponent<Button>()->onClick.AddListener([this] { ++gameClicks; });

        AdNetworkSettings s;
        s.videoLoadSeconds = 0.5;
        s.videoSeconds = 3;
        network.Reset(s);
        AdNetwork::Listener l;
        l.onRewardedVideoRewarded = [this](const std::string&) { ++rewards; };
        l.onRewardedVideoClosed = [this] { ++closes; };
        network.AddListener(l);
        network.Init("key", AdNetwork::kRewardedVideo);
        Run(0.6);
        // The 0.6 s run covers the 0.5 s load. A fatal failure in SetUp keeps the test body from
        // running without a loaded video.
        ASSERT_TRUE(network.IsRewardedVideoAvailable());
    }
    void Run(double seconds, float dt = 0.05f) {
        for (double t = 0; t < seconds - 1e-6; t += dt) {
            world.Step(dt);
            network.Update();
        }
    }
    void Tap(const Vector2& screen) {
        events->PointerDown(0, screen);
        events->PointerUp(0, screen);
    }
    // Uses the laid-out screen rectangle, so taps follow the button wherever the view places it.
    Vector2 CentreOf(Component* c) {
        UiRect r = c->gameObject().GetComponent<RectTransform>()->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }

    World world;
    // Owned by the world, which received it through AddSystem.
    UiEventSystem* events = nullptr;
    AdNetwork network;
    int gameClicks = 0, rewards = 0, closes = 0;
};

TEST_F(AdVideoOverlayTest, CoversTheScreenAndCountsDown) {
    network.ShowRewardedVideo();
    AdVideoOverlayView* view = network.OverlayView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->countdownText()->text, "3");
    Run(1.2);
    // 1.8 s remain and the text reads "2", so the countdown rounds up. The progress bar shows the
    // watched share, 1.2 / 3 = 0.4.
    EXPECT_EQ(view->countdownText()->text, "2");
    EXPECT_NEAR(view->progressImage()->fillAmount, 0.4f, 0.05f);

    // Over every other canvas: a tap in the middle reaches the video, not the game.
    Tap({640, 360});
    EXPECT_EQ(gameClicks, 0);
    const UiDrawList list = UiDrawListBuilder::Build();
    ASSERT_FALSE(list.commands.empty());
    EXPECT_EQ(list.commands.back().text, "X") << "the close button is drawn last, on top";
}

TEST_F(AdVideoOverlayTest, CloseButtonBeforeTheEndGivesNoReward) {
    network.ShowRewardedVideo();
    Run(1);
    Tap(CentreOf(network.OverlayView()->closeButton()));
    // Long enough to pass the moment the full video would have ended, so a late reward would be
    // counted.
    Run(5);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
    // The view pointer is cleared and its object has also left the persistent scene. The tap that
    // follows proves that nothing invisible still blocks input.
    EXPECT_EQ(network.OverlayView(), nullptr);
    EXPECT_EQ(world.PersistentScene().Find("AdVideoOverlay"), nullptr) << "the view is gone";
    Tap({640, 360});
    EXPECT_EQ(gameClicks, 1) << "touches reach the game again";
}

TEST_F(AdVideoOverlayTest, WatchedToTheEndThenClosed) {
    network.ShowRewardedVideo();
    Run(3.2);
    AdVideoOverlayView* view = network.OverlayView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(rewards, 1);
    // At zero the text is empty instead of "0", and the bar is full. The reward has already been
    // given, so closing must not add another.
    EXPECT_EQ(view->countdownText()->text, "");
    EXPECT_FLOAT_EQ(view->progressImage()->fillAmount, 1.f);
    Tap(CentreOf(view->closeButton()));
    Run(0.1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(network.OverlayView(), nullptr);
}

}  // namespace
