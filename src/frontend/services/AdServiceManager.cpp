/*
 * Connects the game to the ad network: rewarded videos with a result callback, and a top banner
 * that is loaded ahead and shown on request. Start initializes the network and subscribes to its
 * events; Update then drives it every frame and retries the banner. The network's events set the
 * loaded, showing and loading flags, and the public methods decide by these flags. Unsubscribe
 * must run before the object goes away, because the listeners capture `this`.
 */
#include "frontend/services/AdServiceManager.h"

#include "engine/app/Application.h"
#include "engine/app/Device.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/storage/SettingsStore.h"
#include "frontend/services/AnalyticsLogger.h"
#include "frontend/services/TaskManager.h"
#include "platform_services/RectangleBannerController.h"

#ifndef SKIRMISH_ADS_APP_KEY
#define SKIRMISH_ADS_APP_KEY "skirmish-local"
#endif

REGISTER_COMPONENT(AdServiceManager);

// The built-in key is the starting value; the content field "appKey" can replace it in Configure.
AdServiceManager::AdServiceManager() : appKey(SKIRMISH_ADS_APP_KEY) {}

AdServiceManager::~AdServiceManager() {
    Unsubscribe();
}

void AdServiceManager::Configure(engine::ConfigReader& cfg) {
    cfg.Field("appKey", appKey);
}

void AdServiceManager::Awake() {
    instance.Set(this);
}

engine::AdNetwork& AdServiceManager::Network() const {
    return engine::AdNetwork::Instance();
}

bool AdServiceManager::Reachable() const {
    return engine::Device::networkReachable();
}

void AdServiceManager::Start() {
    engine::Log::Info("AdServiceManager: starting the ad network");
    engine::AdNetwork& network = Network();
    network.Init(appKey, engine::AdNetwork::kRewardedVideo | engine::AdNetwork::kBanner);
    network.ValidateIntegration();
    network.SetUserId(engine::Device::uniqueIdentifier());
    network.ShouldTrackNetworkState(true);
    // Drops earlier registrations, so a repeated Start does not deliver each event twice.
    Unsubscribe();
    engine::AdNetwork::Listener listener;
    listener.onRewardedVideoAvailabilityChanged = [this](bool a) { OnRewardedVideoAvailabilityChanged(a); };
    listener.onRewardedVideoRewarded = [this](const std::string&) { OnRewardedVideoRewarded(); };
    listener.onRewardedVideoShowFailed = [this](const std::string& e) { OnRewardedVideoShowFailed(e); };
    listener.onBannerLoaded = [this] { OnBannerLoaded(); };
    listener.onBannerLoadFailed = [this](const std::string& e) { OnBannerLoadFailed(e); };
    listenerHandle_ = network.AddListener(std::move(listener));
    if (engine::Application* app = engine::Application::Current())
        pauseListener_ = app->AddPauseListener([this](bool paused) { OnApplicationPause(paused); });
    LoadBanner();
    _initialized = true;
}

void AdServiceManager::Update() {
    engine::AdNetwork& network = Network();
    const bool reachable = Reachable();
    // Passed on before the network's own update, so that the update works with this frame's
    // connection state.
    network.SetNetworkReachable(reachable);
    network.Update();
    // Called every frame, but LoadBanner returns early unless a load is due; this is also what
    // retries after a failure or a lost connection.
    if (_initialized && reachable) LoadBanner();
}

void AdServiceManager::OnDestroy() {
    Unsubscribe();
    instance.Clear(this);
}

// Handle 0 means not registered. Each handle is reset after removal, so OnDestroy and the
// destructor can both call this.
void AdServiceManager::Unsubscribe() {
    if (pauseListener_ != 0) {
        if (engine::Application* app = engine::Application::Current()) app->RemoveListener(pauseListener_);
        pauseListener_ = 0;
    }
    if (listenerHandle_ == 0) return;
    Network().RemoveListener(listenerHandle_);
    listenerHandle_ = 0;
}

void AdServiceManager::OnApplicationPause(bool isPaused) {
    Network().OnApplicationPause(isPaused);
}

// Answers false at once when no video is ready; otherwise the callback is kept until the network
// reports a reward or a failed show.
void AdServiceManager::ShowRewardVedio(std::function<void(bool)> callBack) {
    if (!_rewardedVideoLoaded) {
        // A video already showing keeps its own pending callback.
        if (callBack) callBack(false);
        return;
    }
    rewardVideoCallBack = std::move(callBack);
    // Cleared before the show, so a second request is refused until the network reports a video
    // available again.
    _rewardedVideoLoaded = false;
    Network().ShowRewardedVideo();
}

// Shows no ad: the callback runs immediately, so callers simply carry on.
void AdServiceManager::ShowInterstitial(const std::function<void()>& callBack) {
    if (callBack) callBack();
}

void AdServiceManager::OnRewardedVideoAvailabilityChanged(bool available) {
    _rewardedVideoLoaded = available;
}

void AdServiceManager::OnRewardedVideoRewarded() {
    if (rewardVideoCallBack) {
        // Moved out and cleared before the call, so a callback that requests another video can
        // store a new one without it being wiped afterwards.
        auto callBack = std::move(rewardVideoCallBack);
        rewardVideoCallBack = nullptr;
        callBack(true);
    }
    ++videoTimes;
    // Each milestone is logged once per settings store: when videoTimes reaches 2 within the
    // limit, "WatchVideo_2" is sent only if its key still reads 0.
    if (videoTimes <= kWatchVideoMilestones) {
        if (engine::SettingsStore::HasCurrent()) {
            engine::SettingsStore& store = engine::SettingsStore::Current();
            const std::string key = kWatchVideoKey + std::to_string(videoTimes);
            if (store.GetInt(key, 0) == 0) {
                store.SetInt(key, 1);
                AnalyticsLogger::LogEvent("WatchVideo_" + std::to_string(videoTimes));
            }
        } else {
            engine::Log::Warn("AdServiceManager: no settings store, video milestone {} not recorded",
                              videoTimes);
        }
    }
    // Outside the milestone check, so every rewarded video counts towards the daily task.
    TaskManager::Count(TaskType::RewardWatchCount);
    _rewardedVideoLoaded = Network().IsRewardedVideoAvailable();
}

void AdServiceManager::OnRewardedVideoShowFailed(const std::string& error) {
    engine::Log::Warn("AdServiceManager: rewarded video failed to show: {}", error);
    if (rewardVideoCallBack) {
        auto callBack = std::move(rewardVideoCallBack);
        rewardVideoCallBack = nullptr;
        callBack(false);
    }
}

// Starts a load unless a banner is loaded, showing or on its way, or the last failure is less than
// kBannerRetrySeconds ago. A _bannerLastFailed of -1 means there is no failure to wait for.
void AdServiceManager::LoadBanner() {
    if (_isBannerLoaded || _isBannerShowing || _isBannerLoading) return;
    if (_bannerLastFailed > -1 &&
        engine::Time::realtimeSinceStartup() - _bannerLastFailed < kBannerRetrySeconds)
        return;
    // Set before the request, so that an answer arriving during the call can clear it and is not
    // overwritten.
    _isBannerLoading = true;
    _isBannerLoaded = false;
    engine::AdNetwork& network = Network();
    network.DestroyBanner();
    network.LoadBanner(engine::AdNetwork::BannerSize::Adaptive, engine::AdNetwork::BannerPosition::Top);
    // A loaded banner stays hidden until ShowBanner.
    network.HideBanner();
}

void AdServiceManager::OnBannerLoaded() {
    Network().HideBanner();
    _isBannerLoaded = true;
    _isBannerShowing = false;
    _isBannerLoading = false;
    // Ends the retry delay left by an earlier failure.
    _bannerLastFailed = -1;
}

void AdServiceManager::OnBannerLoadFailed(const std::string& error) {
    engine::Log::Warn("AdServiceManager: banner failed to load: {}", error);
    // Starts the retry delay; without it Update would ask for a new banner on the next frame.
    _bannerLastFailed = engine::Time::realtimeSinceStartup();
    _isBannerLoaded = false;
    _isBannerShowing = false;
    _isBannerLoading = false;
}

// With no banner loaded this only requests one. OnBannerLoaded keeps it hidden, so the caller has
// to ask again once it has arrived.
void AdServiceManager::ShowBanner() {
    if (_isBannerLoaded) {
        Network().DisplayBanner();
        _isBannerShowing = true;
    } else {
        LoadBanner();
        _isBannerShowing = false;
    }
}

void AdServiceManager::HideBanner() {
    if (!_isBannerShowing) return;
    Network().HideBanner();
    _isBannerShowing = false;
}

// Creates the rectangle banner's controller on this object at the first request and returns the
// same one afterwards.
RectangleBannerController* AdServiceManager::RectangleBanner() {
    if (auto* controller = gameObject().GetComponent<RectangleBannerController>()) return controller;
    return gameObject().AddComponent<RectangleBannerController>();
}
