#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"

class RectangleBannerController;
namespace engine {
class AdNetwork;
}

// The game's facade over the ad network: rewarded videos, the (always skipped) interstitial and
// the top banner. Created once at start-up and kept for the whole run.
//
// Rewarded video, as callers rely on it: the callback given to ShowRewardVedio runs exactly once,
// with true when the network reports the reward, or with false when no video was ready (then
// before ShowRewardVedio returns) or showing failed. If the player closes the video before its
// end the callback never runs. Screens read `_rewardedVideoLoaded` to offer a video at all.
//
// Top banner: requested every frame while the network is reachable (the guards make that cheap),
// kept hidden once loaded until ShowBanner; after a failed load no request is made for 20 seconds
// of real time.
class AdServiceManager : public engine::Component {
public:
    static constexpr int kWatchVideoMilestones = 10;
    static constexpr float kBannerRetrySeconds = 20;
    static constexpr const char* kWatchVideoKey = "WatchVideo";

    static inline engine::InstanceSlot<AdServiceManager> instance;

    // The ad network's key for this app (a build setting; content may override it).
    std::string appKey;
    bool _initialized = false;
    // Rewarded videos that paid out in this run.
    int videoTimes = 0;
    bool _isBannerLoaded = false;
    bool _isBannerShowing = false;
    bool _isBannerLoading = false;
    // Real time since start-up of the last banner failure; -1 when there was none.
    float _bannerLastFailed = -1;
    std::function<void(bool)> rewardVideoCallBack;
    bool _rewardedVideoLoaded = false;

    AdServiceManager();
    ~AdServiceManager() override;

    void Configure(engine::ConfigReader& cfg) override;
    void Awake() override;
    // Initializes the network (user id: the device's id), subscribes to its notices and to the
    // app's pause notice, and requests the first banner.
    void Start() override;
    // Tells the network whether the device is online, delivers its notices and keeps a banner
    // requested while online.
    void Update() override;
    void OnDestroy() override;
    // The app's pause and resume notice (heard from the running Application), passed on to the
    // network.
    void OnApplicationPause(bool isPaused);

    void ShowRewardVedio(std::function<void(bool)> callBack);
    // No interstitial is shown: the callback runs at once, so the caller's flow goes on.
    void ShowInterstitial(const std::function<void()>& callBack);
    bool IsInterstitialReady() const { return true; }

    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    bool IsBannerLoaded() const { return _isBannerLoaded; }

    // The rectangle banner controller on this object, added at the first access.
    RectangleBannerController* RectangleBanner();

private:
    engine::AdNetwork& Network() const;
    bool Reachable() const;
    void Unsubscribe();
    void OnRewardedVideoAvailabilityChanged(bool available);
    void OnRewardedVideoRewarded();
    void OnRewardedVideoShowFailed(const std::string& error);
    void OnBannerLoaded();
    void OnBannerLoadFailed(const std::string& error);

    int listenerHandle_ = 0;
    int pauseListener_ = 0;
};
