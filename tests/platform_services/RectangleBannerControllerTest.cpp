/*
 * Checks when the rectangle banner asks for an ad, which unit it asks for and when it may be seen.
 * The fixture runs the world in frames of 0.1 seconds and NoteRequests records each load with its
 * unit and time, while the fills list decides the answers in turn. The parameterized tests compare
 * those records with the retry rule: preferred unit first, fallback at once after a failure, then
 * the fallback again after 30 game seconds. AdNetwork, BannerAdView, Device and Screen hold state
 * shared between tests, so SetUp and TearDown put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/LogCapture.h"
#include "engine/app/Device.h"
#include "engine/app/Screen.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/BannerAdView.h"
#include "frontend/services/AdServiceManager.h"
#include "platform_services/RectangleBannerController.h"

using engine::BannerAdView;

namespace {

constexpr double kLoad = 0.5;
constexpr float kDt = 0.1f;
// An answer lands on the first frame at or after its delay.
constexpr double kSlack = 2.5 * kDt;

// The ad service as start-up makes it, after its first frame; the rectangle banner is not there
// until someone asks for it.
class RectangleBannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AdNetworkSettings s;
        s.bannerLoadSeconds = kLoad;
        engine::AdNetwork::Instance().Reset(s);
        BannerAdView::ResetNetwork();
        ads = world.PersistentScene().CreateGameObject("AdServiceManager")->AddComponent<AdServiceManager>();
        world.Step(kDt);
    }
    // Some tests cut the network or change the dpi, and both settings outlive the fixture. They
    // are restored here so that they hold even when a test stops at a failed ASSERT.
    void TearDown() override {
        engine::Device::SetNetworkReachable(true);
        engine::Screen::Reset();
    }
    // Asks for the banner and lets its first request start.
    RectangleBannerController* Started() {
        // The component is created by this call, but its start and first request come with the
        // next frame. A test that needs the state in between calls RectangleBanner() itself.
        banner = ads->RectangleBanner();
        Frame();
        return banner;
    }
    void Frame() {
        world.Step(kDt);
        NoteRequests();
    }
    // Time is rounded up to whole frames: Run(0.25) takes three of them, 0.3 seconds. The 1e-6
    // keeps rounding error in the sum from adding a frame.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-6; t += kDt) Frame();
    }
    // Gives up after 100 frames, about ten seconds, so a banner that never loads fails the test
    // instead of hanging it.
    void RunUntilLoaded() {
        for (int i = 0; i < 100 && !banner->Loaded(); ++i) Frame();
        ASSERT_TRUE(banner->Loaded());
    }

    // Every request seen, with the unit it asked for and when; each one's answer comes from
    // `fills` in turn (the network's fill rate once they run out).
    struct Request {
        std::string unit;
        double gameTime;
        double realTime;
    };
    // Has to run before the answer to a new request is due, because ForceNextFill decides how it
    // ends. Unit and time are read from the current view and clock, so a late call would record
    // the wrong ones. Request number i gets fills[i] this way.
    void NoteRequests() {
        while (BannerAdView::LoadCount() > static_cast<int>(requests.size())) {
            requests.push_back({banner->bannerView->adUnitId(), engine::Time::timeAsDouble(),
                                engine::Time::realtimeAsDouble()});
            if (nextFill < fills.size()) BannerAdView::ForceNextFill(fills[nextFill++]);
        }
    }
    bool Visible() const { return banner->bannerView && banner->bannerView->IsVisible(); }

    engine::World world;
    AdServiceManager* ads = nullptr;
    RectangleBannerController* banner = nullptr;
    std::vector<bool> fills;
    size_t nextFill = 0;
    std::vector<Request> requests;
};

TEST_F(RectangleBannerTest, TheFirstCallerFindsItNotLoadedAndTheFirstRequestStartsAFrameLater) {
    banner = ads->RectangleBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->Loaded());
    EXPECT_EQ(banner->bannerView, nullptr);
    EXPECT_EQ(BannerAdView::LoadCount(), 0);
    banner->Show(RectangleBannerController::kPositionCenter);
    EXPECT_EQ(BannerAdView::LoadCount(), 1) << "a Show before the start requests at once";
    Frame();
    EXPECT_EQ(BannerAdView::LoadCount(), 2) << "the start makes its own request";
    // Two requests were made but one view is alive below, since the second request destroyed the
    // view of the first.
    ASSERT_NE(banner->bannerView, nullptr);
    EXPECT_EQ(banner->bannerView->adUnitId(), banner->adUnitId_High);
    EXPECT_EQ(banner->bannerView->size().width, BannerAdView::kMediumRectangle.width);
    EXPECT_EQ(banner->bannerView->size().height, BannerAdView::kMediumRectangle.height);
    EXPECT_TRUE(banner->bannerView->lastRequest().keywords.empty());
    EXPECT_TRUE(banner->bannerView->lastRequest().extras.empty());
    EXPECT_EQ(BannerAdView::LiveViews(), 1);
}

TEST_F(RectangleBannerTest, ShowBeforeTheFirstAccessHasNothingToShowAndHideIsHarmless) {
    banner = ads->RectangleBanner();
    banner->Hide();
    EXPECT_EQ(banner->bannerView, nullptr);
    EXPECT_EQ(BannerAdView::LoadCount(), 0);
}

TEST_F(RectangleBannerTest, ALoadNeverShowsTheBannerOnlyShowDoesAtThePositionAsked) {
    Started();
    RunUntilLoaded();
    // Loading is over, so this second gives a banner that showed itself on its own the time to do
    // so.
    Run(1);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(world.PersistentScene().Find("BannerAdPanel"), nullptr);

    banner->Show(RectangleBannerController::kPositionCenter);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(banner->bannerView->position(), BannerAdView::kCenter);
    banner->Show(RectangleBannerController::kPositionTop);
    EXPECT_EQ(banner->bannerView->position(), BannerAdView::kTop);
    EXPECT_NE(world.PersistentScene().Find("BannerAdPanel"), nullptr);
    banner->Hide();
    EXPECT_FALSE(Visible());
    EXPECT_TRUE(banner->Loaded()) << "hiding keeps the ad for the next panel";
    // Two Shows and a Hide on a loaded banner made no request; the one counted is from the start.
    EXPECT_EQ(BannerAdView::LoadCount(), 1);
}

TEST_F(RectangleBannerTest, ShowWhileNotLoadedStartsANewRequestAndShowsNothing) {
    Started();
    ASSERT_FALSE(banner->Loaded());
    banner->Show(RectangleBannerController::kPositionTop);
    EXPECT_EQ(BannerAdView::LoadCount(), 2);
    EXPECT_EQ(BannerAdView::LiveViews(), 1) << "the view still loading was destroyed";
    EXPECT_FALSE(Visible());
    RunUntilLoaded();
    Run(1);
    EXPECT_FALSE(Visible()) << "a banner loaded after the Show does not appear by itself";
}

TEST_F(RectangleBannerTest, EachRequestDestroysThePreviousView) {
    LogCapture log;
    Started();
    // Stops at 0.3 seconds, before the answer due at 0.5, so the first view is replaced while it
    // is still loading. The later Run(2) goes well past the time when it would have answered.
    Run(kLoad / 2);
    banner->RequestBanner();
    RunUntilLoaded();
    Run(2);
    EXPECT_EQ(log.Count("Rectangle Banner View loaded!"), 1) << "the replaced view never answers";

    banner->Show(RectangleBannerController::kPositionTop);
    ASSERT_TRUE(Visible());
    banner->RequestBanner();
    EXPECT_FALSE(banner->Loaded());
    EXPECT_EQ(banner->WidthInPixels(), 0.f);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(BannerAdView::LiveViews(), 1);
    // The panel object is looked for after a frame, while the view itself is already gone above.
    Frame();
    EXPECT_EQ(world.PersistentScene().Find("BannerAdPanel"), nullptr) << "the shown ad left the screen";
}

TEST_F(RectangleBannerTest, ReportsTheSizeInPixelsOnlyWhileLoaded) {
    // At 320 dpi one density-independent pixel, of which 160 make an inch, is two screen pixels. A
    // rectangle of 300 by 250 is therefore 600 by 500 pixels.
    engine::Screen::SetDpi(320);
    Started();
    EXPECT_EQ(banner->WidthInPixels(), 0.f);
    EXPECT_EQ(banner->HeightInPixels(), 0.f);
    RunUntilLoaded();
    EXPECT_FLOAT_EQ(banner->WidthInPixels(), 600.f);
    EXPECT_FLOAT_EQ(banner->HeightInPixels(), 500.f);
}

struct Expected {
    bool high;   // the preferred unit, else the fallback
    double gap;  // game seconds from the previous answer to this request
};

// Entry i of requests describes the request that fills[i] answers, so both lists have the same
// length. The gap of the first request is not checked, as no answer comes before it.
struct RetryCase {
    const char* name;
    std::vector<bool> fills;
    std::vector<Expected> requests;
};

class RectangleBannerRetry : public RectangleBannerTest, public ::testing::WithParamInterface<RetryCase> {};

// After each success the test asks for a new banner itself, as long as answers are left.
TEST_P(RectangleBannerRetry, FollowsTheUnitFallbackRule) {
    const RetryCase& c = GetParam();
    fills = c.fills;
    Started();
    bool wasLoaded = false;
    // 1500 frames are 150 seconds. The longest sequence needs about 63, two waits of 30 and six
    // loads of 0.5, so the rest of the loop shows that no extra request follows.
    for (int i = 0; i < 1500; ++i) {
        Frame();
        // Acts only on the frame in which the banner becomes loaded, and stops asking once the
        // fills are used up. Without that limit the number of requests would not match the case.
        if (banner->Loaded() && !wasLoaded && nextFill < fills.size()) {
            banner->RequestBanner();
            // Noted at once instead of in the next Frame, so that the request carries the time at
            // which it was made.
            NoteRequests();
        }
        wasLoaded = banner->Loaded();
    }
    ASSERT_EQ(requests.size(), c.requests.size());
    for (size_t i = 0; i < requests.size(); ++i) {
        SCOPED_TRACE("request " + std::to_string(i));
        EXPECT_EQ(requests[i].unit, c.requests[i].high ? banner->adUnitId_High : banner->adUnitId_Low);
        if (i == 0) continue;
        // The previous answer came kLoad after its request, so that is taken off too. A request
        // made 30.5 seconds after the one before it has a gap of 30.
        const double gap = requests[i].gameTime - requests[i - 1].gameTime - kLoad;
        EXPECT_NEAR(gap, c.requests[i].gap, kSlack);
    }
    EXPECT_EQ(banner->Loaded(), c.fills.back());
}

// Traced for false, true, false, true: the preferred unit fails, the fallback is asked at once and
// loads, the next request is back on the preferred unit, and its failure again brings the fallback
// with no wait. A success thus clears the count of failures; otherwise the last gap would be 30.
INSTANTIATE_TEST_SUITE_P(
    Sequences, RectangleBannerRetry,
    ::testing::Values(RetryCase{"FirstSuccessStaysOnThePreferredUnit", {true}, {{true, 0}}},
                      RetryCase{"FirstFailureFallsBackAtOnce", {false, true}, {{true, 0}, {false, 0}}},
                      RetryCase{"SecondFailureWaitsThirtySeconds",
                                {false, false, true},
                                {{true, 0}, {false, 0}, {false, 30}}},
                      RetryCase{"FurtherFailuresKeepTheFallbackAndTheWait",
                                {false, false, false, true},
                                {{true, 0}, {false, 0}, {false, 30}, {false, 30}}},
                      RetryCase{"ASuccessGoesBackToThePreferredUnitAndTheQuickRetry",
                                {false, true, false, true},
                                {{true, 0}, {false, 0}, {true, 0}, {false, 0}}},
                      RetryCase{"ASuccessAfterAWaitAlsoResetsTheRule",
                                {false, false, true, false, false, true},
                                {{true, 0}, {false, 0}, {false, 30}, {true, 0}, {false, 0}, {false, 30}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScaleCase {
    const char* name;
    float timeScale;
    double realGap;  // < 0: no retry at all
};

class RectangleBannerRetryTime : public RectangleBannerTest,
                                 public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RectangleBannerRetryTime, TheWaitRunsInScaledGameTime) {
    // Two failures bring on the wait, and the third answer ends it with a loaded banner.
    fills = {false, false, true};
    Started();
    engine::Time::SetTimeScale(GetParam().timeScale);
    // Two requests are expected here even at time scale 0, so the network's answers do not depend
    // on game time. The wait of the retry does.
    Run(kLoad * 4);
    ASSERT_EQ(requests.size(), 2u) << "the fallback was asked at once";
    const double secondAsked = requests[1].realTime;
    // Long enough for the slowest retry: at half speed 30 game seconds take 60 real ones. With
    // time stopped the wait never ends and the count stays at two.
    Run(150);
    if (GetParam().realGap < 0) {
        EXPECT_EQ(requests.size(), 2u);
        return;
    }
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NEAR(requests[2].realTime - secondAsked - kLoad, GetParam().realGap, kSlack);
}

INSTANTIATE_TEST_SUITE_P(Scales, RectangleBannerRetryTime,
                         ::testing::Values(ScaleCase{"Normal", 1.f, 30}, ScaleCase{"BulletTime", 0.5f, 60},
                                           ScaleCase{"Paused", 0.f, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectangleBannerTest, OfflineTheRetryWaitsForTheNetworkNotForThirtySeconds) {
    Started();
    Run(kLoad / 2);
    // Cut before the first answer is due, so both the preferred unit and the fallback fail and the
    // retry is already pending when the long run offline begins.
    engine::Device::SetNetworkReachable(false);
    Run(kLoad * 4);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(banner->Loaded()) << "the fallback failed for want of a connection";
    // Four times the usual wait, so a retry that went by the clock alone would have shown up.
    Run(120);
    EXPECT_EQ(requests.size(), 2u) << "no request while the network is away";
    banner->Show(RectangleBannerController::kPositionTop);
    EXPECT_EQ(requests.size(), 2u);
    engine::Device::SetNetworkReachable(true);
    const double back = engine::Time::timeAsDouble();
    Frame();
    Frame();
    ASSERT_EQ(requests.size(), 3u) << "asked again as soon as the network returned";
    EXPECT_LT(requests[2].gameTime - back, kSlack);
    // The failures before the outage still count, so the retry stays on the fallback unit.
    EXPECT_EQ(requests[2].unit, banner->adUnitId_Low);
    RunUntilLoaded();
}

TEST_F(RectangleBannerTest, APendingRetryBlocksEveryOtherRequest) {
    fills = {false, false};
    Started();
    Run(kLoad * 4);
    ASSERT_EQ(requests.size(), 2u);
    // Well inside the 30 second wait. The 25 seconds further down carry it past the end, where the
    // retry makes the third request.
    Run(10);
    banner->Show(RectangleBannerController::kPositionTop);
    banner->Show(RectangleBannerController::kPositionCenter);
    banner->RequestBanner();
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_FALSE(Visible());
    Run(25);
    EXPECT_EQ(requests.size(), 3u) << "only the retry itself, when its 30 seconds are up";
    // The list of fills is used up after two requests, so the third is answered by the network's
    // own fill rate.
    RunUntilLoaded();
}

TEST_F(RectangleBannerTest, LogsEachNoticeWithTheUnit) {
    // Created before the first request so that it catches the failure notice as well.
    LogCapture log;
    fills = {false, true};
    Started();
    RunUntilLoaded();
    banner->bannerView->ReturnFromAd();
    Frame();
    std::vector<std::string> lines;
    for (std::string line : log.Lines()) {
        if (line.find("Banner View") == std::string::npos) continue;
        while (!line.empty() && line.back() == '\n') line.pop_back();
        lines.push_back(line);
    }
    // The unit in a line is the one to be asked for next, not the one that answered. When the
    // preferred unit fails the line already names the fallback, and when the fallback loads it
    // names the preferred unit again.
    EXPECT_EQ(lines, (std::vector<std::string>{"info Banner View fail to load! " + banner->adUnitId_Low,
                                               "info Rectangle Banner View loaded! " + banner->adUnitId_High,
                                               "info Banner View closed!"}));
}

TEST_F(RectangleBannerTest, ContentSetsTheTwoUnits) {
    banner = ads->RectangleBanner();
    const nlohmann::json fields = {{"adUnitId_High", "unit/high"}, {"adUnitId_Low", "unit/low"}};
    engine::ConfigReader cfg(fields, "test", "AdServiceManager", "RectangleBannerController");
    // Configured between creation and the first frame, so the first request already uses the new
    // units. The current unit starts as the preferred one.
    banner->Configure(cfg);
    EXPECT_EQ(banner->adUnitId, "unit/high");
    // One failure is enough to make the banner ask for both units, one after the other.
    fills = {false};
    Frame();
    Run(kLoad * 4);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].unit, "unit/high");
    EXPECT_EQ(requests[1].unit, "unit/low");
}

}  // namespace
