/*
 * Steps an AdServiceManager inside a real World against the process-wide AdNetwork and checks
 * reward answers, banner back-off, pause handling and reporting. The fixture first resets the
 * network with short fixed durations and a chosen fill rate, then creates the service, and from
 * then on time moves only when a test steps the world. Outcomes come back in three ways: callbacks
 * collected in a vector, fields of the service, and counters kept by the network. Videos that pay
 * out also leave traces in the profile store and the analytics file, which is why each test gets a
 * fresh profile. The last test replaces the fixture with a whole Application, so that pause
 * arrives as a dispatched event.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ServicesTestSupport.h"
#include "engine/app/Application.h"
#include "engine/app/Device.h"
#include "engine/app/InputEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/Analytics.h"
#include "frontend/services/AdServiceManager.h"
#include "frontend/services/TaskManager.h"
#include "platform_services/RectangleBannerController.h"

using engine::AdNetwork;
using engine::AdNetworkSettings;

namespace {

// All three are in seconds. The tests add 0.1 to 0.2 s of slack to them, so that a result due
// exactly at the limit has arrived.
constexpr double kLoad = 1.0;
constexpr double kVideo = 3.0;
constexpr double kBannerLoad = 0.5;

class AdServiceTest : public ::testing::Test {
protected:
    // Reachability and the network are shared by the whole process, so a test that cuts the
    // connection or forces an outcome would otherwise change the next one.
    void TearDown() override {
        engine::Device::SetNetworkReachable(true);
        Network().Reset();
    }
    static AdNetwork& Network() { return AdNetwork::Instance(); }
    // A fill of 1 lets loads succeed and a fill of 0 makes them fail, so a test picks its outcome
    // through this one argument.
    static AdNetworkSettings Settings(float fill = 1.f) {
        AdNetworkSettings s;
        s.fillRate = fill;
        s.videoLoadSeconds = kLoad;
        s.bannerLoadSeconds = kBannerLoad;
        s.videoRetrySeconds = 5;
        s.videoSeconds = kVideo;
        return s;
    }
    // The service as start-up creates it, after its first frame.
    AdServiceManager* Begin(const AdNetworkSettings& settings = Settings()) {
        // The reset has to come before the service exists, because the service initializes the
        // network and sends its first banner request while starting.
        Network().Reset(settings);
        return AddService();
    }
    // Kept apart from Begin because the service also has to pay out with no TaskManager in the
    // world, as RewardAnswersTrueExactlyOnce does.
    TaskManager* AddTasks() {
        return world.PersistentScene().CreateGameObject("Tasks")->AddComponent<TaskManager>();
    }
    AdServiceManager* AddService() {
        engine::GameObject* go = world.PersistentScene().CreateGameObject("AdServiceManager");
        ads = go->AddComponent<AdServiceManager>();
        // Gives the new component its first frame; the tests expect it to be initialized with one
        // banner request sent once this returns.
        world.Step(0.02f);
        return ads;
    }
    // The tolerance keeps a sum that rounds to just under the target from costing one more step:
    // Run(0.5) makes 10 steps of 0.05 s.
    void Run(double seconds, float dt = 0.05f) {
        for (double t = 0; t < seconds - 1e-6; t += dt) world.Step(dt);
    }
    // Follows the engine clock instead of counting steps, for deadlines measured from a recorded
    // moment. The last step may carry the clock past t, so callers leave room: 19.9 plus a whole
    // 0.05 s step is still below 20.
    void RunUntilRealTime(double t, float dt = 0.05f) {
        while (engine::Time::realtimeAsDouble() < t) world.Step(dt);
    }
    // Collecting answers in a vector shows a missing, a repeated and a wrong answer alike. The
    // callback holds a pointer to the fixture.
    std::function<void(bool)> Recorder() {
        return [this](bool ok) { results.push_back(ok); };
    }
    // Needs a started service and a network that fills. Closing the video at the end matters,
    // since the next one is loaded after the close. A failed ASSERT leaves only this helper, not
    // the test that called it.
    void WatchOneVideo() {
        Run(kLoad + 0.2);
        ASSERT_TRUE(ads->_rewardedVideoLoaded);
        ads->ShowRewardVedio(Recorder());
        Run(kVideo + 0.2);
        Network().PressClose();
        world.Step(0.02f);
    }
    // Returns the names in file order, so a comparison checks the order of reporting as well as
    // its content.
    std::vector<std::string> AnalyticsEvents() const {
        std::vector<std::string> names;
        for (const std::string& line :
             services_test::ReadLines(profile.Folder() / engine::Analytics::kFileName))
            names.push_back(nlohmann::json::parse(line)["name"]);
        return names;
    }

    // Declared before the world, so it is destroyed after it and components can still reach their
    // store while the world is torn down.
    services_test::FreshProfile profile;
    engine::World world;
    // Not owned. Once the object is destroyed and the world stepped, this must not be used until
    // AddService sets it again.
    AdServiceManager* ads = nullptr;
    std::vector<bool> results;
};

TEST_F(AdServiceTest, StartingInitializesTheNetworkAndRequestsABanner) {
    Begin();
    EXPECT_EQ(AdServiceManager::instance, ads);
    EXPECT_TRUE(ads->_initialized);
    EXPECT_TRUE(Network().IsInitialized());
    EXPECT_EQ(Network().GetStats().bannerRequests, 1);
    EXPECT_TRUE(ads->_isBannerLoading);
    EXPECT_FALSE(ads->_rewardedVideoLoaded);
    Run(kLoad + 0.1);
    EXPECT_TRUE(ads->_rewardedVideoLoaded);
    engine::Destroy(&ads->gameObject());
    // The instance pointer is checked only after a step, by which time the destruction has been
    // carried out.
    world.Step(0.02f);
    EXPECT_EQ(AdServiceManager::instance, nullptr);
}

TEST_F(AdServiceTest, NoVideoReadyAnswersFalseBeforeReturning) {
    Begin(Settings(0.f));
    Run(kLoad + 0.2);
    ASSERT_FALSE(ads->_rewardedVideoLoaded);
    ads->ShowRewardVedio(Recorder());
    EXPECT_EQ(results, std::vector<bool>{false});
    // Thirty seconds cover several 5 s video retries, none of which may answer the old request
    // again.
    Run(30);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(Network().GetStats().videosShown, 0);
}

TEST_F(AdServiceTest, RewardAnswersTrueExactlyOnce) {
    Begin();
    Run(kLoad + 0.2);
    ads->ShowRewardVedio(Recorder());
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(ads->_rewardedVideoLoaded) << "the shown video is used up";
    Run(kVideo - 0.3);
    EXPECT_TRUE(results.empty());
    // Brings the playing time from 2.7 s to 3.2 s, past the 3 s length. The reward is therefore
    // answered at the end of the video, before the player closes it.
    Run(0.5);
    EXPECT_EQ(results, std::vector<bool>{true});
    Network().PressClose();
    Run(10);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(ads->videoTimes, 1);
    EXPECT_TRUE(ads->_rewardedVideoLoaded) << "the next video was loaded after the close";
}

// A video closed halfway answers neither true nor false, so a caller must not wait for the
// callback. Nothing is counted, for the session, the tasks or the profile.
TEST_F(AdServiceTest, ClosingTheVideoEarlyNeverAnswers) {
    Begin();
    TaskManager* tasks = AddTasks();
    Run(kLoad + 0.2);
    ads->ShowRewardVedio(Recorder());
    Run(kVideo / 2);
    Network().PressClose();
    Run(20);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(ads->videoTimes, 0);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::RewardWatchCount), 0);
    EXPECT_FALSE(profile.Store().HasKey("WatchVideo1"));
    // The next video works normally.
    ads->ShowRewardVedio(Recorder());
    // A single true also proves that the callback of the abandoned video was dropped and not
    // answered along with this one.
    Run(kVideo + 0.2);
    EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(AdServiceTest, ShowFailureAnswersFalseOnce) {
    Begin();
    Run(kLoad + 0.2);
    Network().ForceNextShowFailure(true);
    ads->ShowRewardVedio(Recorder());
    EXPECT_TRUE(results.empty()) << "the failure arrives from the network later";
    world.Step(0.02f);
    EXPECT_EQ(results, std::vector<bool>{false});
    // Five seconds are enough for another video to load and play through, so a late second answer
    // would show up here.
    Run(kLoad + kVideo + 1);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(ads->videoTimes, 0);
}

TEST_F(AdServiceTest, ACallWhileAVideoShowsDoesNotStealItsAnswer) {
    Begin();
    Run(kLoad + 0.2);
    ads->ShowRewardVedio(Recorder());
    std::vector<bool> second;
    // The first call has already used up the loaded video, so this one is refused on the spot and
    // the waiting callback stays in place.
    ads->ShowRewardVedio([&](bool ok) { second.push_back(ok); });
    EXPECT_EQ(second, std::vector<bool>{false});
    Run(kVideo + 0.2);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(second, std::vector<bool>{false});
}

TEST_F(AdServiceTest, FirstTenVideosAreReportedOncePerInstallation) {
    // An earlier run already reported the second milestone.
    profile.Store().SetInt("WatchVideo2", 1);
    Begin();
    TaskManager* tasks = AddTasks();
    // Twelve goes two past the reporting limit, so the checks below can tell what stops at ten
    // from what goes on counting.
    for (int i = 0; i < 12; ++i) WatchOneVideo();
    EXPECT_EQ(results, std::vector<bool>(12, true));
    EXPECT_EQ(ads->videoTimes, 12);
    EXPECT_EQ(tasks->GetTaskCount(TaskType::RewardWatchCount), 12)
        << "every paid-out video counts for the daily tasks";

    std::vector<std::string> expected;
    // Number 2 is absent because its flag was stored before the service started; the flags, not
    // the counter, decide what is reported.
    for (int n : {1, 3, 4, 5, 6, 7, 8, 9, 10}) expected.push_back("WatchVideo_" + std::to_string(n));
    EXPECT_EQ(AnalyticsEvents(), expected);
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(profile.Store().GetInt("WatchVideo" + std::to_string(n)), 1) << n;
    EXPECT_FALSE(profile.Store().HasKey("WatchVideo11"));

    // A later run counts from one again but reports nothing already reported.
    engine::Destroy(&ads->gameObject());
    world.Step(0.02f);
    // AddService is used because Begin would reset the network too. Only videoTimes starts over,
    // while the flags persist in the profile.
    AddService();
    for (int i = 0; i < 3; ++i) WatchOneVideo();
    EXPECT_EQ(ads->videoTimes, 3);
    EXPECT_EQ(AnalyticsEvents(), expected);
}

TEST_F(AdServiceTest, FailedBannerBlocksRequestsForTwentySeconds) {
    Begin(Settings(0.f));
    ASSERT_EQ(Network().GetStats().bannerRequests, 1);
    Run(kBannerLoad + 0.1);
    const float failedAt = ads->_bannerLastFailed;
    // The field holds the clock time of the last failure, and -1 stands for no failure
    // outstanding.
    ASSERT_GT(failedAt, 0.f);
    EXPECT_FALSE(ads->_isBannerLoading);

    RunUntilRealTime(failedAt + 19.9);
    ads->ShowBanner();  // asking to show does not bypass the back-off either
    EXPECT_EQ(Network().GetStats().bannerRequests, 1);
    RunUntilRealTime(failedAt + 20.05);
    EXPECT_EQ(Network().GetStats().bannerRequests, 2);
    EXPECT_TRUE(ads->_isBannerLoading);
}

TEST_F(AdServiceTest, SuccessClearsTheBackOff) {
    Begin(Settings(0.f));
    Run(kBannerLoad + 0.1);
    ASSERT_GT(ads->_bannerLastFailed, -1.f);
    Network().ForceNextBannerFill(true);
    // The failure falls near 0.5 s, the retry 20 s later and its load takes 0.5 s, about 21 s in
    // all; this run ends near 21.1 s.
    Run(20.5);
    EXPECT_TRUE(ads->IsBannerLoaded());
    EXPECT_EQ(ads->_bannerLastFailed, -1.f);
    Run(60);
    EXPECT_EQ(Network().GetStats().bannerRequests, 2) << "a loaded banner is not requested again";
}

TEST_F(AdServiceTest, LoadedBannerStaysHiddenUntilShown) {
    Begin();
    Run(kBannerLoad + 0.1);
    ASSERT_TRUE(ads->IsBannerLoaded());
    EXPECT_FALSE(Network().Banner().visible());
    ads->ShowBanner();
    EXPECT_TRUE(ads->_isBannerShowing);
    EXPECT_TRUE(Network().Banner().visible());
    ads->HideBanner();
    EXPECT_FALSE(ads->_isBannerShowing);
    EXPECT_FALSE(Network().Banner().visible());
    EXPECT_TRUE(ads->IsBannerLoaded());
}

// A show request made too early is dropped, not queued, so the caller has to ask again once the
// banner is loaded.
TEST_F(AdServiceTest, ShowingBeforeTheLoadDoesNotShowItLater) {
    Begin();
    ads->ShowBanner();
    EXPECT_FALSE(ads->_isBannerShowing);
    Run(kBannerLoad + 0.1);
    EXPECT_TRUE(ads->IsBannerLoaded());
    EXPECT_FALSE(Network().Banner().visible());
}

TEST_F(AdServiceTest, NoBannerRequestsWhileTheNetworkIsUnreachable) {
    // Must precede Begin, or the start-up request would go out over a working connection.
    engine::Device::SetNetworkReachable(false);
    Begin();
    Run(kBannerLoad + 0.1);
    EXPECT_EQ(ads->_bannerLastFailed > -1, true) << "the start-up request fails without a connection";
    // Thirty seconds outlast the 20 s back-off, so only the missing connection still holds the
    // request back. That is why a single step is enough once it returns.
    Run(30);
    EXPECT_EQ(Network().GetStats().bannerRequests, 1);
    EXPECT_FALSE(ads->_rewardedVideoLoaded);
    engine::Device::SetNetworkReachable(true);
    world.Step(0.02f);
    EXPECT_EQ(Network().GetStats().bannerRequests, 2);
    Run(kLoad + 0.2);
    EXPECT_TRUE(ads->_rewardedVideoLoaded) << "the video is requested again once the network is back";
}

// The service reports ready and calls back before returning, so callers need no separate path for
// an interstitial that is not displayed.
TEST_F(AdServiceTest, InterstitialIsSkippedStraightToTheCallback) {
    Begin();
    int calls = 0;
    EXPECT_TRUE(ads->IsInterstitialReady());
    ads->ShowInterstitial([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(AdServiceTest, RectangleBannerIsAddedOnceOnTheServiceObject) {
    Begin();
    EXPECT_EQ(ads->gameObject().GetComponent<RectangleBannerController>(), nullptr);
    // The first call adds the component and later calls return the same one, so merely starting
    // the service does not create it.
    RectangleBannerController* banner = ads->RectangleBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(ads->RectangleBanner(), banner);
    EXPECT_EQ(ads->gameObject().GetComponents<RectangleBannerController>().size(), 1u);
    EXPECT_FALSE(banner->Loaded());
}

TEST_F(AdServiceTest, PauseReachesTheNetwork) {
    Begin();
    ads->OnApplicationPause(true);
    // Two seconds would be ample for the 1 s load if the pause had not reached the network.
    Run(kLoad + 1);
    EXPECT_FALSE(ads->_rewardedVideoLoaded);
    ads->OnApplicationPause(false);
    Run(kLoad + 0.1);
    EXPECT_TRUE(ads->_rewardedVideoLoaded);
}

}  // namespace

namespace {

// Here the pause travels from a focus event through the application to the service, whereas
// PauseReachesTheNetwork calls the handler directly.
TEST(AdServiceInApp, HearsTheAppsPauseAndNamesTheDevice) {
    {
        engine::AppOptions options;
        options.headless = true;
        engine::Application app(options);
        auto* ads = app.world().PersistentScene().CreateGameObject("Ads")->AddComponent<AdServiceManager>();
        ASSERT_TRUE(app.RunFrame());
        ASSERT_TRUE(ads->_initialized);
        EXPECT_EQ(AdNetwork::Instance().UserId(), engine::Device::uniqueIdentifier());
        EXPECT_FALSE(AdNetwork::Instance().UserId().empty());

        engine::InputEvent e;
        e.type = engine::InputEvent::Type::FocusLost;
        app.DispatchEvent(e);
        EXPECT_TRUE(AdNetwork::Instance().IsPaused());
        e.type = engine::InputEvent::Type::FocusGained;
        app.DispatchEvent(e);
        EXPECT_FALSE(AdNetwork::Instance().IsPaused());
    }
}

}  // namespace
