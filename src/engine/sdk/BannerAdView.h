#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class BannerAdPanelView;

// Our in-process stand-in for the banner object of a second mobile ad network (the one that
// serves the medium-rectangle banner). One object is one banner slot for one ad unit: the app
// creates it with a size and a screen position, subscribes to its notices, asks it to load an ad
// and shows, hides, moves and finally destroys it.
//
// It behaves like the real network seen from the game:
// - A load is answered after AdNetworkSettings::bannerLoadSeconds of real time, never within the
//   frame it was asked in; it is filled with the chance AdNetworkSettings::fillRate ("--ads-fill"),
//   and fails at once (on the answer) while Device::networkReachable() is false. The settings are
//   those of AdNetwork::Instance(), read when the load is asked for.
// - Notices are delivered only by DispatchNotices(), which the game calls on the main loop every
//   frame, in the order they happened. A handler may destroy its own view (and create another):
//   notices of a destroyed view are dropped.
// - A new view is visible, as the real one is: a view that was not hidden shows its ad as soon as
//   it has loaded. Hide() before loading keeps it hidden until Show().
// - While the view has an ad, is visible and a world is running, a framed stand-in ad panel is
//   on screen (BannerAdPanelView, in the persistent scene, above the game's canvases). Tapping it
//   stands for opening the ad's page and coming back: the closed notice follows.
class BannerAdView {
public:
    // Sizes in density-independent pixels (a pixel on a 160 dpi screen).
    struct AdSize {
        int width = 0;
        int height = 0;
    };
    static constexpr AdSize kMediumRectangle{300, 250};

    // Screen-position codes, numbered as the network numbers them.
    static constexpr int kTop = 0;
    static constexpr int kBottom = 1;
    static constexpr int kTopLeft = 2;
    static constexpr int kTopRight = 3;
    static constexpr int kBottomLeft = 4;
    static constexpr int kBottomRight = 5;
    static constexpr int kCenter = 6;

    // Error texts of the failed-to-load notice.
    static constexpr const char* kErrorNoFill = "no fill";
    static constexpr const char* kErrorNoConnection = "no internet connection";

    // What the app asks for. The stand-in fills any request alike; it keeps the last one so a
    // caller's request can be checked.
    struct AdRequest {
        std::vector<std::string> keywords;
        std::vector<std::pair<std::string, std::string>> extras;
    };

    // Notices; empty ones are skipped.
    std::function<void()> onAdLoaded;
    std::function<void(const std::string& error)> onAdFailedToLoad;
    // The player came back from the page the ad opened.
    std::function<void()> onAdClosed;

    BannerAdView(std::string adUnitId, AdSize size, int position);
    // Destroys the view if that was not done.
    ~BannerAdView();
    BannerAdView(const BannerAdView&) = delete;
    BannerAdView& operator=(const BannerAdView&) = delete;

    // Starts loading an ad (a load in progress starts over). Ignored once destroyed.
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    // An unknown code is refused with a warning and the view stays where it was.
    void SetPosition(int position);
    // Cancels the load, drops pending notices and takes the ad off the screen for good.
    void Destroy();

    // The ad's size on this screen (Screen::dpi), while the view has an ad; 0 otherwise.
    float GetWidthInPixels() const;
    float GetHeightInPixels() const;

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    int position() const { return position_; }
    bool IsLoading() const { return loading_; }
    bool IsLoaded() const { return loaded_; }
    bool IsHidden() const { return hidden_; }
    bool IsDestroyed() const { return destroyed_; }
    // Has an ad and is not hidden: what the player would see.
    bool IsVisible() const { return loaded_ && !hidden_ && !destroyed_; }
    const AdRequest& lastRequest() const { return request_; }
    // The on-screen panel while visible in a running world; null otherwise.
    BannerAdPanelView* panel() const;
    // What a tap on the shown ad leads to: its page opens and the player comes back from it.
    void ReturnFromAd();

    // Answers due loads and delivers the queued notices of every live view.
    static void DispatchNotices();
    // Views created and not yet destroyed.
    static int LiveViews();
    // Loads asked for since the last ResetNetwork.
    static int LoadCount();
    // Test hook: the next answer is decided here instead of by the fill rate (the network must
    // still be reachable for a fill).
    static void ForceNextFill(bool filled);
    // Forgets queued notices, the forced fill and the counters, and reseeds the fill draw from
    // the ad network's settings.
    static void ResetNetwork();

private:
    friend struct BannerAdNetworkState;
    void FinishLoad();
    void RefreshPanel();
    void DestroyPanel();

    int id_ = 0;
    std::string adUnitId_;
    AdSize size_;
    int position_ = kTop;
    bool loading_ = false;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    double requestedAt_ = 0;
    double loadSeconds_ = 0;
    long long requestFrame_ = 0;
    AdRequest request_;
    Ref<BannerAdPanelView> panel_;
};

}  // namespace engine
