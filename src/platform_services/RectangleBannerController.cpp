/*
 * Runs the request, retry and display cycle of one banner ad. A request builds a fresh banner
 * object and starts its load. The outcome comes back through callbacks that Update dispatches, and
 * these set the loaded flag that showing and measuring depend on. A failure changes the ad unit or
 * starts a waiting routine, and both lead back to a new request.
 */
#include "platform_services/RectangleBannerController.h"

#include "engine/app/Device.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/Log.h"
#include "engine/sdk/BannerAdView.h"

#ifndef SKIRMISH_RECT_BANNER_UNIT_HIGH
#define SKIRMISH_RECT_BANNER_UNIT_HIGH "skirmish-local/rectangle-high"
#endif
#ifndef SKIRMISH_RECT_BANNER_UNIT_LOW
#define SKIRMISH_RECT_BANNER_UNIT_LOW "skirmish-local/rectangle-low"
#endif

// The unit names above are defaults: a build that defines either macro keeps its own value.
REGISTER_COMPONENT(RectangleBannerController);

RectangleBannerController::RectangleBannerController()
    : adUnitId(SKIRMISH_RECT_BANNER_UNIT_HIGH),
      adUnitId_High(SKIRMISH_RECT_BANNER_UNIT_HIGH),
      adUnitId_Low(SKIRMISH_RECT_BANNER_UNIT_LOW) {}

// Defined here, where BannerAdView is a complete type; the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
RectangleBannerController::~RectangleBannerController() = default;

void RectangleBannerController::Configure(engine::ConfigReader& cfg) {
    cfg.Field("adUnitId_High", adUnitId_High);
    cfg.Field("adUnitId_Low", adUnitId_Low);
    // Copied after both fields are read, so the first request uses a unit overridden by content.
    adUnitId = adUnitId_High;
}

float RectangleBannerController::WidthInPixels() const {
    return loaded && bannerView ? bannerView->GetWidthInPixels() : 0.f;
}

float RectangleBannerController::HeightInPixels() const {
    return loaded && bannerView ? bannerView->GetHeightInPixels() : 0.f;
}

void RectangleBannerController::Start() {
    RequestBanner();
}

void RectangleBannerController::Update() {
    engine::BannerAdView::DispatchNotices();
}

// A routine stopped by disabling the controller no longer counts as pending.
bool RectangleBannerController::DelayedRequestPending() const {
    return delayRequestRoutine.Valid() && IsRoutineRunning(delayRequestRoutine);
}

void RectangleBannerController::RequestBanner() {
    if (DelayedRequestPending()) return;
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    // Cleared with the old banner, so sizes read 0 and Show refuses until the new load reports.
    loaded = false;
    bannerView = std::make_unique<engine::BannerAdView>(adUnitId, engine::BannerAdView::kMediumRectangle,
                                                        engine::BannerAdView::kTop);
    // The handlers are attached before LoadAd so that no outcome can arrive without a receiver.
    bannerView->onAdLoaded = [this] { OnAdLoaded(); };
    bannerView->onAdFailedToLoad = [this](const std::string& error) { OnAdFailedToLoad(error); };
    bannerView->onAdClosed = [this] { OnAdClosed(); };
    // Hidden before the load, so a finished load never puts an ad on screen by itself.
    bannerView->Hide();
    bannerView->LoadAd(engine::BannerAdView::AdRequest{});
}

// A call that finds nothing loaded is not remembered: the caller must call again once the load has
// finished.
void RectangleBannerController::Show(int position) {
    if (!bannerView || !loaded) {
        RequestBanner();
        return;
    }
    bannerView->SetPosition(position);
    bannerView->Show();
}

void RectangleBannerController::Hide() {
    if (bannerView) bannerView->Hide();
}

void RectangleBannerController::OnAdLoaded() {
    loaded = true;
    isFirstFailed = true;
    // A success ends the fallback, so the next request starts from the preferred unit again.
    adUnitId = adUnitId_High;
    engine::Log::Info("Rectangle Banner View loaded! {}", adUnitId);
}

void RectangleBannerController::OnAdFailedToLoad(const std::string& error) {
    loaded = false;
    if (isFirstFailed) {
        adUnitId = adUnitId_Low;
        RequestBanner();
        isFirstFailed = false;
    } else if (!DelayedRequestPending()) {
        delayRequestRoutine = StartRoutine(DelayRequest());
    }
    engine::Log::Info("Banner View fail to load! {}", adUnitId);
    engine::Log::Debug("rectangle banner: {}", error);
}

void RectangleBannerController::OnAdClosed() {
    engine::Log::Info("Banner View closed!");
}

// The kind of wait is chosen once, when the routine starts: a network lost during the 30 seconds
// does not prolong it.
engine::Routine RectangleBannerController::DelayRequest() {
    if (engine::Device::networkReachable())
        co_await engine::WaitSeconds(kRetrySeconds);
    else
        co_await engine::WaitUntil([] { return engine::Device::networkReachable(); });
    // Cleared first, because this routine is still running and RequestBanner would otherwise see
    // it as pending and return.
    delayRequestRoutine = {};
    RequestBanner();
}
