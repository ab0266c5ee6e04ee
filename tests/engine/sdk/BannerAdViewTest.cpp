/*
 * These tests cover a banner view's life: loading, answering, showing, placing, tapping and being
 * destroyed. Views made through Make write their callbacks into one transcript, each line starting
 * with the unit name. Frame steps the world and then dispatches notices, so an answer is seen on a
 * frame after the call that caused it. The network, screen and device settings are static state
 * shared by all views, so SetUp resets the network and TearDown restores the rest. Parameterized
 * suites run one body over tables of fill, visibility, density and position cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Device.h"
#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/BannerAdPanelView.h"
#include "engine/sdk/BannerAdView.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

using engine::BannerAdView;

namespace {

// In seconds. Tests usually wait kLoad + kDt, which is 6 frames and one more than the delay needs.
constexpr double kLoad = 0.5;
constexpr float kDt = 0.1f;

// Steps the engine and dispatches the network's notices like the game does each frame, keeping
// a transcript of the notices of every view made here.
class BannerAdViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Canvas::SetScreenSize({1280, 720});
        events = world.AddSystem(std::make_unique<engine::UiEventSystem>());
        engine::AdNetworkSettings s;
        s.bannerLoadSeconds = kLoad;
        engine::AdNetwork::Instance().Reset(s);
        BannerAdView::ResetNetwork();
    }
    void TearDown() override {
        // The views go first, while the world that holds their panels is still alive.
        views.clear();
        engine::Device::SetNetworkReachable(true);
        engine::Screen::Reset();
    }
    // The returned pointer stays valid until TearDown even when more views are made, because
    // growing the vector moves the owning pointers and not the views. The callbacks capture the
    // unit name by copy, since the parameter is gone by the time they run.
    BannerAdView* Make(const std::string& unit, int position = BannerAdView::kTop) {
        views.push_back(std::make_unique<BannerAdView>(unit, BannerAdView::kMediumRectangle, position));
        BannerAdView* view = views.back().get();
        view->onAdLoaded = [this, unit] { notices.push_back(unit + " loaded"); };
        view->onAdFailedToLoad = [this, unit](const std::string& e) {
            notices.push_back(unit + " failed: " + e);
        };
        view->onAdClosed = [this, unit] { notices.push_back(unit + " closed"); };
        return view;
    }
    void Frame(float dt = kDt) {
        world.Step(dt);
        BannerAdView::DispatchNotices();
    }
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-6; t += kDt) Frame();
    }
    std::vector<std::string> Take() { return std::exchange(notices, {}); }

    engine::World world;
    engine::UiEventSystem* events = nullptr;
    std::vector<std::unique_ptr<BannerAdView>> views;
    std::vector<std::string> notices;
};

using Notices = std::vector<std::string>;

// One way a load can be answered. The notice field holds the text expected after the unit name.
struct AnswerCase {
    const char* name;
    float fillRate;
    int forcedFill;  // -1: decided by the fill rate
    bool reachable;
    const char* notice;
    bool loaded;
};

class BannerAdAnswer : public BannerAdViewTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(BannerAdAnswer, ComesAfterTheLoadDelay) {
    const AnswerCase& c = GetParam();
    // SetUp has already reset the network with the default fill rate, so it is reset again with
    // the rate of this case.
    engine::AdNetworkSettings s;
    s.bannerLoadSeconds = kLoad;
    s.fillRate = c.fillRate;
    engine::AdNetwork::Instance().Reset(s);
    BannerAdView::ResetNetwork();
    // A negative value forces nothing and leaves the answer to the fill rate.
    if (c.forcedFill >= 0) BannerAdView::ForceNextFill(c.forcedFill == 1);
    engine::Device::SetNetworkReachable(c.reachable);

    BannerAdView* view = Make("unit");
    view->LoadAd({});
    EXPECT_TRUE(view->IsLoading());
    // Three frames reach 0.3 s, short of the 0.5 s delay, and the next three reach 0.6 s.
    Run(kLoad - 2 * kDt);
    EXPECT_EQ(Take(), Notices{}) << "not before the delay";
    Run(3 * kDt);
    EXPECT_EQ(Take(), Notices{std::string("unit ") + c.notice});
    EXPECT_FALSE(view->IsLoading());
    EXPECT_EQ(view->IsLoaded(), c.loaded);
}

// The table fixes an order of precedence: being offline beats a forced fill, and a forced answer
// beats the fill rate. The lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(Answers, BannerAdAnswer,
                         ::testing::Values(AnswerCase{"Filled", 1.f, -1, true, "loaded", true},
                                           AnswerCase{"NoFill", 0.f, -1, true, "failed: no fill", false},
                                           AnswerCase{"ForcedFillBeatsTheRate", 0.f, 1, true, "loaded", true},
                                           AnswerCase{"ForcedMissBeatsTheRate", 1.f, 0, true,
                                                      "failed: no fill", false},
                                           AnswerCase{"OfflineFailsEvenWhenForced", 1.f, 1, false,
                                                      "failed: no internet connection", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerAdViewTest, AnImmediateAnswerStillWaitsForTheNextFrame) {
    engine::AdNetworkSettings s;
    s.bannerLoadSeconds = 0;
    engine::AdNetwork::Instance().Reset(s);
    Frame();
    BannerAdView* view = Make("unit");
    view->LoadAd({});
    // Dispatching in the same frame as the load delivers nothing even with a delay of 0. The world
    // has to step first, so callers never get the callback within the frame of their LoadAd.
    BannerAdView::DispatchNotices();
    EXPECT_EQ(Take(), Notices{});
    EXPECT_FALSE(view->IsLoaded());
    Frame();
    EXPECT_EQ(Take(), Notices{"unit loaded"});
}

TEST_F(BannerAdViewTest, TheForcedFillServesOneAnswerOnly) {
    engine::AdNetworkSettings s;
    s.bannerLoadSeconds = kLoad;
    s.fillRate = 1;
    engine::AdNetwork::Instance().Reset(s);
    // With a fill rate of 1, only the forced miss can make "a" fail. "b" then loads, which shows
    // that the first answer used it up.
    BannerAdView::ForceNextFill(false);
    Make("a")->LoadAd({});
    Run(kLoad + kDt);
    Make("b")->LoadAd({});
    Run(kLoad + kDt);
    EXPECT_EQ(Take(), (Notices{"a failed: no fill", "b loaded"}));
}

// Hiding comes before LoadAd in these cases, so the view has to remember it until the ad arrives.
struct VisibilityCase {
    const char* name;
    bool hideBeforeLoad;
    bool visibleWhenLoaded;
};

class BannerAdVisibility : public BannerAdViewTest, public ::testing::WithParamInterface<VisibilityCase> {};

// A real banner appears by itself when its ad arrives; only a hide before the load prevents it.
TEST_P(BannerAdVisibility, ALoadShowsTheAdUnlessTheViewWasHidden) {
    BannerAdView* view = Make("unit");
    if (GetParam().hideBeforeLoad) view->Hide();
    view->LoadAd({});
    Frame();
    EXPECT_FALSE(view->IsVisible()) << "nothing to show while loading";
    EXPECT_EQ(view->panel(), nullptr);
    Run(kLoad + kDt);
    ASSERT_TRUE(view->IsLoaded());
    EXPECT_EQ(view->IsVisible(), GetParam().visibleWhenLoaded);
    // The panel exists just while the ad is visible. A view that is loaded but hidden has none.
    EXPECT_EQ(view->panel() != nullptr, GetParam().visibleWhenLoaded);
}

INSTANTIATE_TEST_SUITE_P(Views, BannerAdVisibility,
                         ::testing::Values(VisibilityCase{"Shown", false, true},
                                           VisibilityCase{"HiddenFirst", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The expected size is 300 x 250 scaled by dpi / 160. At 96 dpi the factor is 0.6, giving 180 x
// 150.
struct DensityCase {
    float dpi;
    float width;
    float height;
};

class BannerAdSize : public BannerAdViewTest, public ::testing::WithParamInterface<DensityCase> {};

TEST_P(BannerAdSize, IsInPixelsOfTheScreenOnceLoaded) {
    engine::Screen::SetDpi(GetParam().dpi);
    BannerAdView* view = Make("unit");
    view->LoadAd({});
    // Before the ad arrives the size reads as zero, so layout code has to wait for the loaded
    // notice.
    EXPECT_EQ(view->GetWidthInPixels(), 0.f);
    EXPECT_EQ(view->GetHeightInPixels(), 0.f);
    Run(kLoad + kDt);
    EXPECT_FLOAT_EQ(view->GetWidthInPixels(), GetParam().width);
    EXPECT_FLOAT_EQ(view->GetHeightInPixels(), GetParam().height);
    // Lays out the canvases at once, so that the rectangle read next reflects the panel as it is
    // now.
    engine::Canvas::ForceUpdateCanvases();
    const engine::UiRect r = view->panel()->frame()->GetScreenRect();
    EXPECT_FLOAT_EQ(r.width, GetParam().width) << "the panel on screen has that size";
    EXPECT_FLOAT_EQ(r.height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(Densities, BannerAdSize,
                         ::testing::Values(DensityCase{160, 300, 250}, DensityCase{320, 600, 500},
                                           DensityCase{96, 180, 150}));

// At 160 dpi the panel's half size is 150 x 125, so a corner position puts the centre that far
// from both edges. BottomRight gives 1130, 595.
struct PlaceCase {
    const char* name;
    int position;
    float centreX;  // screen pixels of a 1280 x 720 screen
    float centreY;  // screen pixels from the top
};

class BannerAdPlacement : public BannerAdViewTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(BannerAdPlacement, ThePanelSitsAtThePositionCode) {
    engine::Screen::SetDpi(160);
    // Starting at the bottom is what gives the unknown code 7 its meaning: it must leave the
    // centre at 640, 595. The other codes move a panel that is already on screen.
    BannerAdView* view = Make("unit", BannerAdView::kBottom);
    view->LoadAd({});
    Run(kLoad + kDt);
    view->SetPosition(GetParam().position);
    engine::Canvas::ForceUpdateCanvases();
    const engine::UiRect r = view->panel()->frame()->GetScreenRect();
    EXPECT_FLOAT_EQ(r.x + r.width / 2, GetParam().centreX);
    EXPECT_FLOAT_EQ(r.y + r.height / 2, GetParam().centreY);
}

INSTANTIATE_TEST_SUITE_P(Positions, BannerAdPlacement,
                         ::testing::Values(PlaceCase{"Top", BannerAdView::kTop, 640, 125},
                                           PlaceCase{"Bottom", BannerAdView::kBottom, 640, 720 - 125},
                                           PlaceCase{"TopLeft", BannerAdView::kTopLeft, 150, 125},
                                           PlaceCase{"BottomRight", BannerAdView::kBottomRight, 1280 - 150,
                                                     720 - 125},
                                           PlaceCase{"Centre", BannerAdView::kCenter, 640, 360},
                                           PlaceCase{"UnknownKeepsThePlace", 7, 640, 720 - 125}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerAdViewTest, HideTakesThePanelOffAndShowPutsItBack) {
    BannerAdView* view = Make("unit");
    view->LoadAd({});
    Run(kLoad + kDt);
    ASSERT_NE(view->panel(), nullptr);
    view->Hide();
    EXPECT_FALSE(view->IsVisible());
    EXPECT_EQ(view->panel(), nullptr);
    // The view forgets its panel at once, but the scene is searched only after a frame has passed.
    // Show needs neither a frame nor a new load to bring the panel back.
    Frame();
    EXPECT_EQ(world.PersistentScene().Find("BannerAdPanel"), nullptr) << "the panel object is gone too";
    view->Show();
    EXPECT_TRUE(view->IsVisible());
    EXPECT_NE(world.PersistentScene().Find("BannerAdPanel"), nullptr);
}

TEST_F(BannerAdViewTest, TappingTheShownAdEndsInTheClosedNoticeOnALaterFrame) {
    BannerAdView* view = Make("unit");
    view->LoadAd({});
    Run(kLoad + kDt);
    // Discards the loaded notice so that only the result of the tap is compared.
    Take();
    engine::Canvas::ForceUpdateCanvases();
    const engine::UiRect r = view->panel()->frame()->GetScreenRect();
    const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
    events->PointerDown(0, at);
    events->PointerUp(0, at);
    EXPECT_EQ(Take(), Notices{});
    Frame();
    EXPECT_EQ(Take(), Notices{"unit closed"});
}

TEST_F(BannerAdViewTest, ADestroyedViewIsSilentAndOffTheScreen) {
    BannerAdView* shown = Make("shown");
    shown->LoadAd({});
    Run(kLoad + kDt);
    BannerAdView* loading = Make("loading");
    loading->LoadAd({});
    // Queues a closed notice for the first view while the second still waits for its answer.
    // Destroy has to drop both kinds of pending work.
    shown->ReturnFromAd();
    EXPECT_EQ(BannerAdView::LiveViews(), 2);
    shown->Destroy();
    loading->Destroy();
    // Counts views not yet destroyed. Both objects still exist in the fixture's list, so calling
    // them below is valid C++.
    EXPECT_EQ(BannerAdView::LiveViews(), 0);
    EXPECT_EQ(shown->panel(), nullptr);
    EXPECT_FALSE(shown->IsLoaded());
    Take();
    Run(kLoad + kDt);
    EXPECT_EQ(Take(), Notices{}) << "neither the queued closed notice nor the load answer arrives";
    // After Destroy, further calls have no effect: no notice arrives and nothing becomes visible.
    loading->LoadAd({});
    loading->Show();
    Run(kLoad + kDt);
    EXPECT_EQ(Take(), Notices{});
    EXPECT_FALSE(loading->IsVisible());
}

TEST_F(BannerAdViewTest, AHandlerMayReplaceItsOwnView) {
    engine::AdNetworkSettings s;
    s.fillRate = 0;
    s.bannerLoadSeconds = kLoad;
    engine::AdNetwork::Instance().Reset(s);
    std::unique_ptr<BannerAdView> current;
    int failures = 0;
    // Assigning to current destroys the old view while its own failure handler is still running,
    // so dispatching must not touch that view afterwards. The handler makes request its last
    // action, because its own closure may be gone once that returns.
    std::function<void()> request = [&] {
        current = std::make_unique<BannerAdView>("unit", BannerAdView::kMediumRectangle, BannerAdView::kTop);
        current->onAdFailedToLoad = [&](const std::string&) {
            ++failures;
            if (failures < 3) request();
        };
        current->LoadAd({});
    };
    request();
    // 2.4 s leaves room for a fourth answer. The third failure asks for no replacement, so the
    // counts stop at 3 and the last view, though it failed, is the one still alive.
    Run(4 * (kLoad + kDt));
    EXPECT_EQ(failures, 3) << "each replacement answered once, after its own delay";
    EXPECT_EQ(BannerAdView::LiveViews(), 1);
    EXPECT_EQ(BannerAdView::LoadCount(), 3);
}

}  // namespace
