#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class BannerAdView;
}

// Keeps one medium-rectangle banner loaded, hidden, in the background, so the loading window and
// the in-match panels can show it the moment they open. It lives on the ad service's object
// (AdServiceManager::RectangleBanner adds it there on first access) for the whole run.
//
// Guarantees:
// - The first request is made when the controller starts, the frame after it was added, so the
//   first caller always finds it not loaded.
// - A load never shows the banner: only Show does, and only while it is loaded. Show while not
//   loaded starts a new request instead and shows nothing.
// - Every request replaces the banner object (one still loading too).
// - After a success the preferred unit is used; the first failure retries at once on the fallback
//   unit; every further failure retries the fallback unit after kRetrySeconds of game time, or,
//   when the network is unreachable, as soon as it is back. While that retry waits no other
//   request is made.
// - Notices of the ad network are handled on the main loop, in Update.
class RectangleBannerController : public engine::Component {
public:
    static constexpr double kRetrySeconds = 30;
    // The network's screen-position codes the callers use.
    static constexpr int kPositionTop = 0;
    static constexpr int kPositionCenter = 6;

    // The unit of the next request.
    std::string adUnitId;
    // Build settings; content may override them.
    std::string adUnitId_High;
    std::string adUnitId_Low;
    // The banner object of the current request; null before the first.
    std::unique_ptr<engine::BannerAdView> bannerView;
    bool loaded = false;
    // The next failure is the first since the last success.
    bool isFirstFailed = true;
    // The pending delayed request; invalid when none.
    engine::RoutineId delayRequestRoutine;

    RectangleBannerController();
    ~RectangleBannerController() override;

    bool Loaded() const { return loaded; }
    // The banner's size as the network reports it while loaded; 0 otherwise.
    float WidthInPixels() const;
    float HeightInPixels() const;

    // Fields: adUnitId_High, adUnitId_Low (adUnitId follows adUnitId_High).
    void Configure(engine::ConfigReader& cfg) override;
    void Start() override;
    void Update() override;

    void RequestBanner();
    void Show(int position);
    void Hide();

private:
    bool DelayedRequestPending() const;
    void OnAdLoaded();
    void OnAdFailedToLoad(const std::string& error);
    void OnAdClosed();
    engine::Routine DelayRequest();
};
