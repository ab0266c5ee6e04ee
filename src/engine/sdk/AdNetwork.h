#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/sdk/AdNetworkSettings.h"

namespace engine {

class AdVideoOverlayView;

// Our stand-in for a mobile ad network SDK, running in-process: rewarded videos, interstitial
// and banner units. It behaves like a real network seen from the game: requests are answered
// after a delay, not every request is filled, a show can fail, and the player can close a video
// before it has earned its reward.
//
// Guarantees:
// - Notices (availability, reward, show failure, opened/closed, banner loaded/failed) are never
//   delivered inside the call that caused them: they are queued and delivered, in the order they
//   happened, by Update(), which the game's ad adapter calls on the main loop every frame.
// - Delays run on the engine's real-time clock, so a paused match (time scale 0) does not stop
//   them; OnApplicationPause(true) freezes them until the app resumes.
// - After a video is shown (or fails to show) the next one is requested at once; an unfilled
//   request is retried after videoRetrySeconds.
// - While the network is unreachable every request fails; with ShouldTrackNetworkState(true) a
//   video request is made again as soon as the network comes back.
//
// The rewarded video is a full-screen overlay: Overlay() is its state (seconds left, finished)
// and PressClose() its close button. While a world is running, showing a video also puts the
// overlay on screen (AdVideoOverlayView, in the persistent scene, above every other canvas);
// its close button calls PressClose. Closing before the end gives no reward notice.
class AdNetwork {
public:
    // Ad units for Init, combined as bit flags.
    static constexpr unsigned kRewardedVideo = 1;
    static constexpr unsigned kInterstitial = 2;
    static constexpr unsigned kBanner = 4;

    enum class BannerSize { Banner, Large, Rectangle, Adaptive };
    enum class BannerPosition { Top, Bottom };

    // Error texts of the notices.
    static constexpr const char* kErrorNoFill = "no fill";
    static constexpr const char* kErrorNoConnection = "no internet connection";
    static constexpr const char* kErrorNotReady = "no video is ready to show";
    static constexpr const char* kErrorShowFailed = "the video player failed to start";
    static constexpr const char* kErrorNotInitialized = "the ad network is not initialized";

    struct Listener {
        std::function<void(bool available)> onRewardedVideoAvailabilityChanged;
        std::function<void(const std::string& placement)> onRewardedVideoRewarded;
        std::function<void(const std::string& error)> onRewardedVideoShowFailed;
        std::function<void()> onRewardedVideoOpened;
        std::function<void()> onRewardedVideoClosed;
        std::function<void()> onBannerLoaded;
        std::function<void(const std::string& error)> onBannerLoadFailed;
    };

    // What the full-screen video overlay shows.
    struct VideoOverlay {
        bool showing = false;
        std::string placement;
        double length = 0;
        double secondsLeft = 0;
        // The video has played to its end: the reward was earned and only the close button remains.
        bool finished = false;
    };

    // The one banner slot.
    struct BannerView {
        bool exists = false;
        bool loading = false;
        bool loaded = false;
        bool hidden = false;
        BannerSize size = BannerSize::Adaptive;
        BannerPosition position = BannerPosition::Top;
        bool visible() const { return exists && loaded && !hidden; }
    };

    // Counters for tests and the log.
    struct Stats {
        int videoRequests = 0;
        int bannerRequests = 0;
        int videosShown = 0;
        int videosRewarded = 0;
        int videosClosedEarly = 0;
        int showFailures = 0;
    };

    // The process-wide network the game talks to; Instances::ResetAll replaces it with a new one.
    static AdNetwork& Instance();

    AdNetwork();
    explicit AdNetwork(const AdNetworkSettings& settings);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // Forgets every request, unit, listener and counter and starts over with `settings`.
    void Reset(const AdNetworkSettings& settings = {});
    // Applies to requests made from now on.
    void SetSettings(const AdNetworkSettings& settings);
    const AdNetworkSettings& Settings() const { return settings_; }

    // Enables `adUnits`; a rewarded-video unit requests its first video at once.
    void Init(const std::string& appKey, unsigned adUnits);
    bool IsInitialized() const { return initialized_; }
    // Logs what is set up; false (with the reason in the log) when something is missing.
    bool ValidateIntegration() const;
    void SetUserId(const std::string& id) { userId_ = id; }
    const std::string& UserId() const { return userId_; }
    void ShouldTrackNetworkState(bool track) { trackNetwork_ = track; }
    void SetNetworkReachable(bool reachable);
    bool IsNetworkReachable() const { return reachable_; }
    void OnApplicationPause(bool paused) { paused_ = paused; }
    bool IsPaused() const { return paused_; }

    // Returns a handle for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int handle);

    bool IsRewardedVideoAvailable() const { return videoAvailable_; }
    void ShowRewardedVideo(const std::string& placement = "DefaultRewardedVideo");
    const VideoOverlay& Overlay() const { return overlay_; }
    // The on-screen overlay while a video shows in a running world; null otherwise.
    AdVideoOverlayView* OverlayView() const;
    // The overlay's close button; does nothing when no video is showing.
    void PressClose();

    void LoadBanner(BannerSize size, BannerPosition position);
    void DisplayBanner();
    void HideBanner();
    void DestroyBanner();
    const BannerView& Banner() const { return banner_; }

    // Advances requests and the overlay countdown to the engine's real time and delivers the
    // queued notices.
    void Update();

    // Test hook: the next answer of that kind is decided here instead of by the settings' chances.
    void ForceNextVideoFill(bool filled) { forcedVideoFill_ = filled ? 1 : 0; }
    void ForceNextBannerFill(bool filled) { forcedBannerFill_ = filled ? 1 : 0; }
    void ForceNextShowFailure(bool fails) { forcedShowFailure_ = fails ? 1 : 0; }
    const Stats& GetStats() const { return stats_; }
    bool IsVideoRequestPending() const { return videoRequestLeft_ >= 0; }

private:
    struct Notice {
        enum class Kind { Availability, Rewarded, ShowFailed, Opened, Closed, BannerLoaded, BannerFailed };
        Kind kind;
        bool flag = false;
        std::string text;
    };
    void Queue(Notice::Kind kind, bool flag = false, std::string text = {});
    void SetVideoAvailable(bool available);
    void RequestVideo(double delay);
    bool Decide(int& forced, float chance);
    void Advance(double seconds);
    void FinishVideoRequest();
    void FinishBannerRequest();
    void CloseOverlay(bool early);
    void DestroyView();

    AdNetworkSettings settings_;
    std::mt19937 rng_;
    bool initialized_ = false;
    unsigned units_ = 0;
    std::string appKey_;
    std::string userId_;
    bool trackNetwork_ = false;
    bool reachable_ = true;
    bool paused_ = false;
    bool videoAvailable_ = false;
    // Seconds until the pending video request is answered; -1 when none is pending.
    double videoRequestLeft_ = -1;
    double bannerRequestLeft_ = -1;
    VideoOverlay overlay_;
    BannerView banner_;
    Stats stats_;
    int forcedVideoFill_ = -1;
    int forcedBannerFill_ = -1;
    int forcedShowFailure_ = -1;
    double lastTime_ = -1;
    Ref<AdVideoOverlayView> view_;
    std::vector<Notice> queue_;
    struct Subscriber {
        int handle;
        Listener listener;
    };
    std::vector<Subscriber> listeners_;
    int nextHandle_ = 1;
};

}  // namespace engine
