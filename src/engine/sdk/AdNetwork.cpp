/*
 * Simulates an ad network with countdowns and a seeded random generator instead of real requests.
 * Update measures the real time since its last call, and Advance takes it off the video request,
 * the banner request and the playing video. A countdown that runs out is settled by Decide, which
 * may start another one. Whatever the game should hear of goes into a queue that Update hands to
 * the listeners after the countdowns. A video goes from requested to available to showing to
 * closed, and closing it requests the next.
 */
#include "engine/sdk/AdNetwork.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/LazyInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/AdVideoOverlayView.h"

namespace engine {

namespace {
LazyInstance<AdNetwork> g_network{[] { return std::make_unique<AdNetwork>(); }};
}  // namespace

AdNetwork& AdNetwork::Instance() {
    return g_network.Get();
}

AdNetwork::AdNetwork() : AdNetwork(AdNetworkSettings{}) {}

AdNetwork::AdNetwork(const AdNetworkSettings& settings) {
    Reset(settings);
}

AdNetwork::~AdNetwork() {
    DestroyView();
}

AdVideoOverlayView* AdNetwork::OverlayView() const {
    return view_.Get();
}

// Does nothing without a view, so it can be called in any state. Clearing the reference makes
// OverlayView return null at once.
void AdNetwork::DestroyView() {
    if (AdVideoOverlayView* view = view_.Get())
        view->gameObject().scene().world().Destroy(&view->gameObject());
    view_ = nullptr;
}

// Also serves the constructor. The handle counter is deliberately not restarted here: a handle
// from before the reset can then never match a listener added after it.
void AdNetwork::Reset(const AdNetworkSettings& settings) {
    DestroyView();
    settings_ = settings;
    rng_.seed(settings.seed);
    initialized_ = false;
    units_ = 0;
    appKey_.clear();
    userId_.clear();
    trackNetwork_ = false;
    reachable_ = true;
    paused_ = false;
    videoAvailable_ = false;
    videoRequestLeft_ = -1;
    bannerRequestLeft_ = -1;
    overlay_ = {};
    banner_ = {};
    stats_ = {};
    forcedVideoFill_ = forcedBannerFill_ = forcedShowFailure_ = -1;
    // A negative time makes the next Update count zero seconds, so time before the reset is not
    // charged to new requests.
    lastTime_ = -1;
    queue_.clear();
    listeners_.clear();
}

// Reseeding restarts the random sequence even when the seed is unchanged. A countdown already
// running keeps its length, but its answer is decided with the new fill rate.
void AdNetwork::SetSettings(const AdNetworkSettings& settings) {
    settings_ = settings;
    rng_.seed(settings.seed);
}

// Units add up over repeated calls and cannot be taken away, while the app key is replaced. No
// video is requested while one is ready, pending or on screen; in the last case CloseOverlay makes
// the request.
void AdNetwork::Init(const std::string& appKey, unsigned adUnits) {
    appKey_ = appKey;
    units_ |= adUnits;
    initialized_ = true;
    if ((units_ & kRewardedVideo) && !videoAvailable_ && videoRequestLeft_ < 0 && !overlay_.showing)
        RequestVideo(settings_.videoLoadSeconds);
}

// Only a missing Init or an empty app key counts as incomplete; having no units shows in the log
// as "none" but still passes.
bool AdNetwork::ValidateIntegration() const {
    std::string units;
    if (units_ & kRewardedVideo) units += " rewarded-video";
    if (units_ & kInterstitial) units += " interstitial";
    if (units_ & kBanner) units += " banner";
    Log::Info("ad network: app key '{}', units:{}, fill rate {:.2f}, user id '{}'", appKey_,
              units.empty() ? " none" : units, settings_.fillRate, userId_);
    if (!initialized_) {
        Log::Warn("ad network: integration incomplete, Init was not called");
        return false;
    }
    if (appKey_.empty()) {
        Log::Warn("ad network: integration incomplete, the app key is empty");
        return false;
    }
    return true;
}

void AdNetwork::SetNetworkReachable(bool reachable) {
    // Only the change from unreachable to reachable matters. Without tracking nothing is needed
    // here, because FinishVideoRequest has kept its own retry running.
    bool cameBack = !reachable_ && reachable;
    reachable_ = reachable;
    if (cameBack && trackNetwork_ && initialized_ && (units_ & kRewardedVideo) && !videoAvailable_ &&
        videoRequestLeft_ < 0 && !overlay_.showing)
        RequestVideo(settings_.videoLoadSeconds);
}

int AdNetwork::AddListener(Listener listener) {
    int handle = nextHandle_++;
    listeners_.push_back({handle, std::move(listener)});
    return handle;
}

void AdNetwork::RemoveListener(int handle) {
    std::erase_if(listeners_, [handle](const Subscriber& s) { return s.handle == handle; });
}

void AdNetwork::Queue(Notice::Kind kind, bool flag, std::string text) {
    queue_.push_back({kind, flag, std::move(text)});
}

// Queues a notice only on a real change, so several unfilled requests in a row do not repeat
// "unavailable".
void AdNetwork::SetVideoAvailable(bool available) {
    if (available == videoAvailable_) return;
    videoAvailable_ = available;
    Queue(Notice::Kind::Availability, available);
}

// At most one video request is pending, and further calls are dropped uncounted. A negative delay
// is raised to 0 because below zero means no request; 0 is answered by the next Advance.
void AdNetwork::RequestVideo(double delay) {
    if (videoRequestLeft_ >= 0) return;
    videoRequestLeft_ = std::max(0.0, delay);
    ++stats_.videoRequests;
}

// A forced answer (0 or 1) is used once, then set back to -1, and takes no random number, so the
// sequence for later decisions does not shift. Otherwise a chance of 0.25 succeeds when the draw
// is below 0.25, and a chance of 0 cannot succeed.
bool AdNetwork::Decide(int& forced, float chance) {
    if (forced >= 0) {
        bool v = forced == 1;
        forced = -1;
        return v;
    }
    return std::uniform_real_distribution<float>(0.f, 1.f)(rng_) < chance;
}

void AdNetwork::ShowRewardedVideo(const std::string& placement) {
    auto fail = [this](const char* why) {
        ++stats_.showFailures;
        Queue(Notice::Kind::ShowFailed, false, why);
    };
    // These two refusals leave availability and requests as they are; only the counter and a
    // notice record them.
    if (!initialized_ || !(units_ & kRewardedVideo)) return fail(kErrorNotInitialized);
    if (overlay_.showing || !videoAvailable_) return fail(kErrorNotReady);
    // The ready video is used up even if the player then fails to start, so the availability
    // notice comes before the opened or failed one.
    SetVideoAvailable(false);
    if (Decide(forcedShowFailure_, settings_.showFailureRate)) {
        fail(kErrorShowFailed);
        RequestVideo(settings_.videoLoadSeconds);
        return;
    }
    // The length keeps the setting as given, while the time left is held at 0 or more; a
    // zero-length video therefore finishes on the next Advance.
    overlay_ = {true, placement, settings_.videoSeconds, std::max(0.0, settings_.videoSeconds), false};
    ++stats_.videosShown;
    Queue(Notice::Kind::Opened);
    // Without a world the overlay is state only; its countdown and PressClose work the same.
    if (World::HasCurrent()) view_ = AdVideoOverlayView::Create(World::Current().PersistentScene(), *this);
}

void AdNetwork::PressClose() {
    if (!overlay_.showing) return;
    CloseOverlay(!overlay_.finished);
}

// An early close needs no step to withhold the reward: Advance stops counting once the overlay is
// not showing, so the reward notice is never queued.
void AdNetwork::CloseOverlay(bool early) {
    overlay_.showing = false;
    DestroyView();
    if (early) ++stats_.videosClosedEarly;
    Queue(Notice::Kind::Closed);
    if (units_ & kRewardedVideo) RequestVideo(settings_.videoLoadSeconds);
}

void AdNetwork::LoadBanner(BannerSize size, BannerPosition position) {
    if (!initialized_ || !(units_ & kBanner)) {
        Queue(Notice::Kind::BannerFailed, false, kErrorNotInitialized);
        return;
    }
    // Replaces whatever was in the slot, including its hidden flag, and restarts the countdown if
    // a request was still pending.
    banner_ = {};
    banner_.exists = true;
    banner_.loading = true;
    banner_.size = size;
    banner_.position = position;
    bannerRequestLeft_ = std::max(0.0, settings_.bannerLoadSeconds);
    ++stats_.bannerRequests;
}

void AdNetwork::DisplayBanner() {
    if (banner_.exists) banner_.hidden = false;
}

void AdNetwork::HideBanner() {
    // Also takes effect while the banner is loading: the answer leaves this flag alone, so the
    // banner then loads unseen.
    if (banner_.exists) banner_.hidden = true;
}

void AdNetwork::DestroyBanner() {
    banner_ = {};
    // Cancels a pending request as well, without a notice.
    bannerRequestLeft_ = -1;
}

void AdNetwork::FinishVideoRequest() {
    // Cleared first, because RequestVideo ignores calls while a request is pending and the retries
    // below would be lost.
    videoRequestLeft_ = -1;
    if (!reachable_) {
        // A tracked network asks again when the connection returns (SetNetworkReachable).
        if (!trackNetwork_) RequestVideo(settings_.videoRetrySeconds);
        return;
    }
    if (Decide(forcedVideoFill_, settings_.fillRate)) {
        SetVideoAvailable(true);
    } else {
        SetVideoAvailable(false);
        RequestVideo(settings_.videoRetrySeconds);
    }
}

void AdNetwork::FinishBannerRequest() {
    bannerRequestLeft_ = -1;
    banner_.loading = false;
    const char* error = nullptr;
    // Reachability is tested before Decide, so a forced fill is not spent on a request that fails
    // for lack of connection.
    if (!reachable_)
        error = kErrorNoConnection;
    else if (!Decide(forcedBannerFill_, settings_.fillRate))
        error = kErrorNoFill;
    // A failed banner empties the slot and is not retried, unlike a video; the game has to call
    // LoadBanner again.
    if (error) {
        banner_ = {};
        Queue(Notice::Kind::BannerFailed, false, error);
        return;
    }
    banner_.loaded = true;
    Queue(Notice::Kind::BannerLoaded);
}

// Each countdown runs out at most once per call and time left over is dropped. With 3 seconds left
// on a video request, a step of 20 answers it once, and an unfilled one then waits its full retry
// delay.
void AdNetwork::Advance(double seconds) {
    if (videoRequestLeft_ >= 0) {
        videoRequestLeft_ -= seconds;
        if (videoRequestLeft_ <= 0) FinishVideoRequest();
    }
    if (bannerRequestLeft_ >= 0) {
        bannerRequestLeft_ -= seconds;
        if (bannerRequestLeft_ <= 0) FinishBannerRequest();
    }
    // The finished flag stops the countdown, so a video waiting to be closed is rewarded only
    // once.
    if (overlay_.showing && !overlay_.finished) {
        overlay_.secondsLeft = std::max(0.0, overlay_.secondsLeft - seconds);
        if (overlay_.secondsLeft <= 0) {
            overlay_.finished = true;
            ++stats_.videosRewarded;
            Queue(Notice::Kind::Rewarded, false, overlay_.placement);
            // Closes after the reward notice is queued, so listeners hear of the reward first, and
            // it does not count as an early close.
            if (settings_.autoClose) CloseOverlay(false);
        }
    }
}

void AdNetwork::Update() {
    double now = Time::realtimeAsDouble();
    // A new world restarts the clock; count nothing across the jump.
    double elapsed = (lastTime_ < 0 || now < lastTime_) ? 0 : now - lastTime_;
    // Stored before the pause check, so the time spent paused is not counted on resuming. Queued
    // notices wait through the pause too.
    lastTime_ = now;
    if (paused_) return;
    Advance(elapsed);

    // Notices raised by a listener wait for the next Update, like any other.
    std::vector<Notice> due;
    due.swap(queue_);
    for (const Notice& n : due) {
        // Callbacks may add or remove listeners, so the loop walks a copy of the handles and looks
        // each one up again. One removed meanwhile is skipped; one added hears from the next
        // notice on.
        std::vector<int> handles;
        for (const Subscriber& s : listeners_) handles.push_back(s.handle);
        for (int handle : handles) {
            auto it = std::find_if(listeners_.begin(), listeners_.end(),
                                   [handle](const Subscriber& s) { return s.handle == handle; });
            if (it == listeners_.end()) continue;
            // Called through a copy, because a callback that changes the listener list could
            // otherwise destroy the function while it runs.
            Listener l = it->listener;
            switch (n.kind) {
                case Notice::Kind::Availability:
                    if (l.onRewardedVideoAvailabilityChanged) l.onRewardedVideoAvailabilityChanged(n.flag);
                    break;
                case Notice::Kind::Rewarded:
                    if (l.onRewardedVideoRewarded) l.onRewardedVideoRewarded(n.text);
                    break;
                case Notice::Kind::ShowFailed:
                    if (l.onRewardedVideoShowFailed) l.onRewardedVideoShowFailed(n.text);
                    break;
                case Notice::Kind::Opened:
                    if (l.onRewardedVideoOpened) l.onRewardedVideoOpened();
                    break;
                case Notice::Kind::Closed:
                    if (l.onRewardedVideoClosed) l.onRewardedVideoClosed();
                    break;
                case Notice::Kind::BannerLoaded:
                    if (l.onBannerLoaded) l.onBannerLoaded();
                    break;
                case Notice::Kind::BannerFailed:
                    if (l.onBannerLoadFailed) l.onBannerLoadFailed(n.text);
                    break;
            }
        }
    }
}

}  // namespace engine
