/*
 * These tests drive a rewarded-video and banner ad network through simulated frames and compare
 * the notices it raises with an expected transcript. Start resets the network, registers a
 * listener that turns each callback into a string, and only then calls Init. Run alternates a
 * world step with a network update, which is how queued notices and load delays move forward. Take
 * empties the transcript, so each comparison covers just what happened since the previous Take.
 * Overlay, Banner and GetStats are read beside the transcript to check state that raises no
 * notice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/AdNetwork.h"

using engine::AdNetwork;
using engine::AdNetworkSettings;

namespace {

// Steps the engine clock and pumps the network like the game's adapter does each frame, keeping
// a transcript of every notice.
class AdNetworkTest : public ::testing::Test {
protected:
    // The units argument is a bit mask, and both units are started unless a test narrows it. The
    // listener goes in before Init so that nothing raised by the first request can be missed.
    // Tests that call Start more than once rely on Reset to begin again with the new settings.
    void Start(AdNetworkSettings settings = Quick(),
               unsigned units = AdNetwork::kRewardedVideo | AdNetwork::kBanner) {
        network.Reset(settings);
        AdNetwork::Listener l;
        l.onRewardedVideoAvailabilityChanged = [this](bool a) {
            notices.push_back(a ? "available" : "unavailable");
        };
        l.onRewardedVideoRewarded = [this](const std::string& p) { notices.push_back("rewarded " + p); };
        l.onRewardedVideoShowFailed = [this](const std::string& e) {
            notices.push_back("show failed: " + e);
        };
        l.onRewardedVideoOpened = [this] { notices.push_back("opened"); };
        l.onRewardedVideoClosed = [this] { notices.push_back("closed"); };
        l.onBannerLoaded = [this] { notices.push_back("banner loaded"); };
        l.onBannerLoadFailed = [this](const std::string& e) { notices.push_back("banner failed: " + e); };
        network.AddListener(l);
        network.Init("test-key", units);
    }
    // All times are in seconds. Fields not set here keep their defaults, and tests change
    // fillRate, seed or autoClose on the returned copy before passing it to Start.
    static AdNetworkSettings Quick() {
        AdNetworkSettings s;
        s.videoLoadSeconds = 1;
        s.bannerLoadSeconds = 0.5;
        s.videoRetrySeconds = 4;
        s.videoSeconds = 3;
        return s;
    }
    void Run(double seconds, float dt = 0.1f) {
        // The small tolerance stops accumulated rounding from adding a frame when the sum lands
        // just under the target. Run(0.8) therefore makes exactly 8 steps of 0.1.
        for (double t = 0; t < seconds - 1e-6; t += dt) {
            world.Step(dt);
            network.Update();
        }
    }
    std::vector<std::string> Take() { return std::exchange(notices, {}); }

    // Declared before the network, so the world is destroyed after it.
    engine::World world;
    AdNetwork network;
    std::vector<std::string> notices;
};

using Notices = std::vector<std::string>;

TEST_F(AdNetworkTest, VideoBecomesAvailableAfterTheLoadDelay) {
    Start();
    Run(0.8);
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    // 8 steps and then 4 make 1.2 s, which puts the two checks on either side of the 1 s load.
    Run(0.4);
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    EXPECT_EQ(Take(), Notices{"available"});
}

TEST_F(AdNetworkTest, WatchedToTheEndRewardsThenReloads) {
    Start();
    Run(1.2);
    Take();
    network.ShowRewardedVideo("Coins");
    EXPECT_TRUE(Take().empty()) << "notices never arrive inside the call";
    EXPECT_TRUE(network.Overlay().showing);
    // Availability drops within the call itself, while the matching "unavailable" notice waits for
    // an update.
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    Run(1.5);
    // 15 frames leave 3 - 1.5 = 1.5 s. The tolerance is slightly more than one 0.1 s step, so it
    // does not matter whether the opening frame counts.
    EXPECT_NEAR(network.Overlay().secondsLeft, 1.5, 0.11);
    EXPECT_EQ(Take(), (Notices{"unavailable", "opened"}));
    // Playback reaches 3.1 s in total, just past the 3 s video. No "available" appears up to here
    // although a load takes 1 s, so the next load does not begin when the video is shown.
    Run(1.6);
    EXPECT_TRUE(network.Overlay().finished);
    EXPECT_TRUE(network.Overlay().showing) << "the close button stays until pressed";
    EXPECT_EQ(Take(), Notices{"rewarded Coins"});
    network.PressClose();
    Run(1.1);
    EXPECT_EQ(Take(), (Notices{"closed", "available"}));
    EXPECT_EQ(network.GetStats().videosRewarded, 1);
}

TEST_F(AdNetworkTest, ClosingBeforeTheEndGivesNoReward) {
    Start();
    Run(1.2);
    network.ShowRewardedVideo();
    Run(2);
    network.PressClose();
    // The reward would have been due 1 s after this close, so 5 s is long enough to catch one that
    // is still pending, or a second closed notice.
    Run(5);
    const Notices seen = Take();
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "closed"), 1);
    // Searching for a substring catches the reward whatever placement name follows it.
    for (const std::string& n : seen) EXPECT_EQ(n.find("rewarded"), std::string::npos) << n;
    EXPECT_EQ(network.GetStats().videosClosedEarly, 1);
    EXPECT_FALSE(network.Overlay().showing);
}

TEST_F(AdNetworkTest, AutoCloseEndsTheOverlayWithTheReward) {
    AdNetworkSettings s = Quick();
    s.autoClose = true;
    Start(s);
    Run(1.2);
    Take();
    network.ShowRewardedVideo("P");
    // Nobody presses close here. The run ends about 0.2 s after the video does, too soon for the 1
    // s reload to add an "available".
    Run(3.2);
    EXPECT_EQ(Take(), (Notices{"unavailable", "opened", "rewarded P", "closed"}));
}

TEST_F(AdNetworkTest, ShowFailures) {
    struct Case {
        const char* what;
        bool makeReady;
        bool forceFailure;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"nothing loaded", false, false, AdNetwork::kErrorNotReady},
        {"player fails to start", true, true, AdNetwork::kErrorShowFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AdNetworkSettings s = Quick();
        // A rate of 0 leaves nothing loaded after 1.2 s, while a rate of 1 has a video ready, so
        // the second case gets past the readiness check and fails in the player.
        s.fillRate = c.makeReady ? 1.f : 0.f;
        Start(s);
        Run(1.2);
        Take();
        if (c.forceFailure) network.ForceNextShowFailure(true);
        network.ShowRewardedVideo();
        Run(0.1);
        const Notices seen = Take();
        // This must be fatal, because back() on an empty vector is undefined. Only the last notice
        // is compared, as others may come before the failure.
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), std::string("show failed: ") + c.error);
        EXPECT_FALSE(network.Overlay().showing);
    }
}

TEST_F(AdNetworkTest, UnfilledRequestsAreRetriedAfterTheRetryDelay) {
    AdNetworkSettings s = Quick();
    s.fillRate = 0;
    Start(s);
    Run(1.2);
    // The first request goes unfilled at 1 s, and its retry is already counted by 1.2 s even
    // though its answer is still to come.
    EXPECT_EQ(network.GetStats().videoRequests, 2);
    Run(3.7);
    EXPECT_EQ(network.GetStats().videoRequests, 2);
    // At 4.9 s the second request is already counted, yet forcing the fill still affects it, so
    // the outcome is decided when the answer falls due. That is at about 1 + 4 = 5 s: the retry
    // delay replaces the load delay instead of adding to it. The unfilled answer raised no notice.
    network.ForceNextVideoFill(true);
    Run(0.5);
    EXPECT_EQ(network.GetStats().videoRequests, 2);
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    EXPECT_EQ(Take(), Notices{"available"});
}

TEST_F(AdNetworkTest, FillRateIsAChanceDrawnFromTheSeed) {
    // Plays 40 banner loads from a fresh start and records each as 1 or 0. Each load gets 0.6 s,
    // enough for the 0.5 s delay, so no answer spills into the next round.
    auto fills = [this](std::uint32_t seed) {
        AdNetworkSettings s = Quick();
        s.fillRate = 0.5f;
        s.seed = seed;
        Start(s, AdNetwork::kBanner);
        std::string outcome;
        for (int i = 0; i < 40; ++i) {
            network.LoadBanner(AdNetwork::BannerSize::Adaptive, AdNetwork::BannerPosition::Top);
            Run(0.6);
            outcome += network.Banner().loaded ? '1' : '0';
        }
        return outcome;
    };
    const std::string a = fills(7);
    EXPECT_EQ(a, fills(7));
    EXPECT_NE(a.find('1'), std::string::npos);
    EXPECT_NE(a.find('0'), std::string::npos);
}

TEST_F(AdNetworkTest, TrackedNetworkRequestsAgainWhenTheConnectionReturns) {
    Start();
    network.ShouldTrackNetworkState(true);
    network.SetNetworkReachable(false);
    Run(10);
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    // Ten seconds would have allowed several 4 s retries, but the count stays at 1 while offline.
    // The second request comes from the connection returning.
    EXPECT_EQ(network.GetStats().videoRequests, 1);
    network.SetNetworkReachable(true);
    Run(1.2);
    EXPECT_TRUE(network.IsRewardedVideoAvailable());
    EXPECT_EQ(network.GetStats().videoRequests, 2);
}

TEST_F(AdNetworkTest, PauseFreezesTheCountdown) {
    Start();
    Run(1.2);
    network.ShowRewardedVideo();
    Run(1);
    network.OnApplicationPause(true);
    // Only 1 s of the video has played, so 10 s of frames would finish it if the pause did not
    // hold the countdown. After resuming, 1 + 2.2 s passes the 3 s mark.
    Run(10);
    EXPECT_FALSE(network.Overlay().finished);
    network.OnApplicationPause(false);
    Run(2.2);
    EXPECT_TRUE(network.Overlay().finished);
}

TEST_F(AdNetworkTest, VideoCountdownRunsInRealTimeAtTimeScaleZero) {
    Start();
    Run(1.2);
    network.ShowRewardedVideo();
    engine::Time::SetTimeScale(0);
    Run(3.2);
    // The time scale is static state shared with other tests, so it is put back before the
    // expectation.
    engine::Time::SetTimeScale(1);
    EXPECT_TRUE(network.Overlay().finished);
}

TEST_F(AdNetworkTest, BannerLoadsHiddenWhenAskedAndFailsWithoutFill) {
    Start(Quick(), AdNetwork::kBanner);
    network.LoadBanner(AdNetwork::BannerSize::Adaptive, AdNetwork::BannerPosition::Top);
    // Hiding during the load is remembered: the ad still loads and reports it, but stays invisible
    // until DisplayBanner.
    network.HideBanner();
    EXPECT_TRUE(network.Banner().loading);
    Run(0.6);
    EXPECT_EQ(Take(), Notices{"banner loaded"});
    EXPECT_TRUE(network.Banner().loaded);
    EXPECT_FALSE(network.Banner().visible());
    network.DisplayBanner();
    EXPECT_TRUE(network.Banner().visible());
    network.DestroyBanner();
    EXPECT_FALSE(network.Banner().exists);

    // The forced miss overrides the fill rate for this load, and a failed load leaves no banner
    // behind.
    network.ForceNextBannerFill(false);
    network.LoadBanner(AdNetwork::BannerSize::Adaptive, AdNetwork::BannerPosition::Top);
    Run(0.6);
    EXPECT_EQ(Take(), Notices{std::string("banner failed: ") + AdNetwork::kErrorNoFill});
    EXPECT_FALSE(network.Banner().exists);
}

TEST_F(AdNetworkTest, UnitsThatWereNotInitializedFail) {
    Start(Quick(), AdNetwork::kRewardedVideo);
    network.LoadBanner(AdNetwork::BannerSize::Banner, AdNetwork::BannerPosition::Bottom);
    Run(0.1);
    EXPECT_EQ(Take(), Notices{std::string("banner failed: ") + AdNetwork::kErrorNotInitialized});
    // The load is refused before it counts as a request, so a single frame is enough to hear the
    // failure.
    EXPECT_EQ(network.GetStats().bannerRequests, 0);
}

TEST_F(AdNetworkTest, RemovedListenerHearsNothing) {
    Start();
    int calls = 0;
    AdNetwork::Listener l;
    l.onRewardedVideoAvailabilityChanged = [&](bool) { ++calls; };
    int handle = network.AddListener(l);
    network.RemoveListener(handle);
    Run(1.2);
    EXPECT_EQ(calls, 0);
    // The fixture's own listener still gets the notice, which shows that the silence comes from
    // the removal and not from a missing event.
    EXPECT_EQ(Take(), Notices{"available"});
}

}  // namespace
