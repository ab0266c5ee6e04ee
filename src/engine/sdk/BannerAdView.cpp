/*
 * Simulates banner ads as a small state machine per view, with one shared network state that holds
 * the live views and a queue of notices. LoadAd only records the request; DispatchNotices later
 * finds it due, FinishLoad decides the outcome and queues a notice, and the same dispatch then
 * calls the handlers. Everything that changes what should be on screen ends in RefreshPanel, which
 * creates, moves or removes the panel. Notices and taps refer to a view by id, so they find
 * nothing once the view is destroyed.
 */
#include "engine/sdk/BannerAdView.h"

#include <algorithm>
#include <random>

#include "engine/app/Device.h"
#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/LazyInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/BannerAdPanelView.h"

namespace engine {

// The network's side of every view: who is alive, what is waiting to be told, the fill draw.
struct BannerAdNetworkState {
    // Holds the view's id instead of a pointer, so delivery can look the view up again and skip it
    // if it is gone. The error text is filled for Failed only.
    struct Notice {
        enum class Kind { Loaded, Failed, Closed };
        int viewId;
        Kind kind;
        std::string error;
    };

    std::vector<BannerAdView*> views;
    std::vector<Notice> queue;
    std::mt19937 rng;
    bool seeded = false;
    // -1 means no forced answer, 0 forces no fill and 1 forces a fill. One decision uses it up.
    int forcedFill = -1;
    int nextId = 1;
    int loads = 0;

    // Instances::ResetAll starts the network over, as at program start.
    static BannerAdNetworkState& Get() {
        static constinit LazyInstance<BannerAdNetworkState> state{
            [] { return std::make_unique<BannerAdNetworkState>(); }};
        return state.Get();
    }
    BannerAdView* Find(int id) const {
        auto it =
            std::find_if(views.begin(), views.end(), [id](const BannerAdView* v) { return v->id_ == id; });
        return it == views.end() ? nullptr : *it;
    }
    // A forced answer takes no random number, so it does not shift the draws that follow.
    // Otherwise a draw below the fill rate fills: at a rate of 0.25, 0.2 fills and 0.3 does not.
    // Seeding waits for the first draw, so the seed is read from the settings in force then.
    bool DecideFill() {
        if (forcedFill >= 0) {
            const bool filled = forcedFill == 1;
            forcedFill = -1;
            return filled;
        }
        if (!seeded) Reseed();
        return std::uniform_real_distribution<float>(0.f, 1.f)(rng) <
               AdNetwork::Instance().Settings().fillRate;
    }
    // Apart from the first network's own draw, so one network's answers never shift the other's.
    void Reseed() {
        rng.seed(AdNetwork::Instance().Settings().seed ^ 0x5bd1e995u);
        seeded = true;
    }
};

namespace {

constexpr int kPositionCount = 7;

// At 320 dpi a width of 300 dp becomes 300 * 320 / 160 = 600 pixels; at 160 dpi it stays 300.
float DpToPixels(int dp) {
    return static_cast<float>(dp) * Screen::dpi() / 160.f;
}

}  // namespace

BannerAdView::BannerAdView(std::string adUnitId, AdSize size, int position)
    : adUnitId_(std::move(adUnitId)), size_(size) {
    BannerAdNetworkState& net = BannerAdNetworkState::Get();
    id_ = net.nextId++;
    net.views.push_back(this);
    // An unknown code is refused here as well, which leaves a new view at its default, kTop.
    SetPosition(position);
}

BannerAdView::~BannerAdView() {
    Destroy();
}

// loaded_ is not touched, so an ad already on screen stays there during a reload, and also if that
// reload fails.
void BannerAdView::LoadAd(const AdRequest& request) {
    if (destroyed_) {
        Log::Warn("banner ad view: load of '{}' refused, the view was destroyed", adUnitId_);
        return;
    }
    request_ = request;
    loading_ = true;
    requestedAt_ = Time::realtimeAsDouble();
    requestFrame_ = Time::frameCount();
    // The delay is fixed here for this load, with negative settings counted as 0. The fill rate,
    // in contrast, is read when the load is answered.
    loadSeconds_ = std::max(0.0, AdNetwork::Instance().Settings().bannerLoadSeconds);
    ++BannerAdNetworkState::Get().loads;
}

void BannerAdView::Show() {
    if (destroyed_) return;
    hidden_ = false;
    RefreshPanel();
}

void BannerAdView::Hide() {
    if (destroyed_) return;
    hidden_ = true;
    RefreshPanel();
}

void BannerAdView::SetPosition(int position) {
    if (position < 0 || position >= kPositionCount) {
        Log::Warn("banner ad view: unknown screen position {} for '{}'", position, adUnitId_);
        return;
    }
    position_ = position;
    RefreshPanel();
}

// May be called repeatedly, since the destructor calls it too. Leaving the live list is what makes
// later lookups by id fail, including those for notices that a running dispatch has already taken
// out of the queue.
void BannerAdView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loading_ = false;
    loaded_ = false;
    DestroyPanel();
    BannerAdNetworkState& net = BannerAdNetworkState::Get();
    std::erase(net.views, this);
    std::erase_if(net.queue, [this](const BannerAdNetworkState::Notice& n) { return n.viewId == id_; });
}

float BannerAdView::GetWidthInPixels() const {
    return loaded_ ? DpToPixels(size_.width) : 0.f;
}

float BannerAdView::GetHeightInPixels() const {
    return loaded_ ? DpToPixels(size_.height) : 0.f;
}

BannerAdPanelView* BannerAdView::panel() const {
    return panel_.Get();
}

void BannerAdView::ReturnFromAd() {
    if (destroyed_) return;
    BannerAdNetworkState::Get().queue.push_back({id_, BannerAdNetworkState::Notice::Kind::Closed, {}});
}

// Connectivity is tested before the fill decision, so an offline answer uses up neither a forced
// fill nor a random draw.
void BannerAdView::FinishLoad() {
    loading_ = false;
    BannerAdNetworkState& net = BannerAdNetworkState::Get();
    const char* error = nullptr;
    if (!Device::networkReachable())
        error = kErrorNoConnection;
    else if (!net.DecideFill())
        error = kErrorNoFill;
    if (error) {
        net.queue.push_back({id_, BannerAdNetworkState::Notice::Kind::Failed, error});
        return;
    }
    loaded_ = true;
    // The panel is put up before the notice is queued, so a Loaded handler already finds the ad's
    // size and, in a running world, its panel.
    RefreshPanel();
    net.queue.push_back({id_, BannerAdNetworkState::Notice::Kind::Loaded, {}});
}

// Brings the panel in line with the view's current state, so it can be called after any change.
// Without a world there is nowhere to build a panel, and a view that became visible then gets one
// at the next refresh.
void BannerAdView::RefreshPanel() {
    if (!IsVisible() || !World::HasCurrent()) {
        DestroyPanel();
        return;
    }
    BannerAdPanelView* shown = panel_.Get();
    if (!shown) {
        shown = BannerAdPanelView::Create(World::Current().PersistentScene(), adUnitId_);
        // The tap handler captures the id, not the view, because the view might be gone when the
        // tap arrives.
        const int id = id_;
        shown->SetOnTap([id] {
            if (BannerAdView* view = BannerAdNetworkState::Get().Find(id)) view->ReturnFromAd();
        });
        panel_ = shown;
    }
    shown->Place(position_, {GetWidthInPixels(), GetHeightInPixels()});
}

void BannerAdView::DestroyPanel() {
    if (BannerAdPanelView* shown = panel_.Get())
        shown->gameObject().scene().world().Destroy(&shown->gameObject());
    panel_ = nullptr;
}

// Works in two passes: due loads are answered first, then the queue is delivered, so a load
// answered in this call is also announced in it.
void BannerAdView::DispatchNotices() {
    BannerAdNetworkState& net = BannerAdNetworkState::Get();
    const double now = Time::realtimeAsDouble();
    const long long frame = Time::frameCount();
    for (BannerAdView* view : std::vector<BannerAdView*>(net.views)) {
        if (!view->loading_) continue;
        // A new world restarts the clock: count the wait from there.
        if (now < view->requestedAt_) view->requestedAt_ = now;
        // Both tests are needed: with a delay of 0 the time test passes at once, and the frame
        // test still holds a load asked for in frame 10 until frame 11 or later.
        if (frame > view->requestFrame_ && now - view->requestedAt_ >= view->loadSeconds_) view->FinishLoad();
    }

    // Notices raised by a handler wait for the next dispatch, like any other.
    std::vector<BannerAdNetworkState::Notice> due;
    due.swap(net.queue);
    for (const BannerAdNetworkState::Notice& n : due) {
        // Looked up for each notice, because a handler run earlier in this loop may have destroyed
        // the view.
        BannerAdView* view = net.Find(n.viewId);
        if (!view) continue;
        // Copies: a handler may destroy the view that holds it.
        switch (n.kind) {
            case BannerAdNetworkState::Notice::Kind::Loaded:
                if (auto handler = view->onAdLoaded) handler();
                break;
            case BannerAdNetworkState::Notice::Kind::Failed:
                if (auto handler = view->onAdFailedToLoad) handler(n.error);
                break;
            case BannerAdNetworkState::Notice::Kind::Closed:
                if (auto handler = view->onAdClosed) handler();
                break;
        }
    }
}

int BannerAdView::LiveViews() {
    return static_cast<int>(BannerAdNetworkState::Get().views.size());
}

int BannerAdView::LoadCount() {
    return BannerAdNetworkState::Get().loads;
}

void BannerAdView::ForceNextFill(bool filled) {
    BannerAdNetworkState::Get().forcedFill = filled ? 1 : 0;
}

// Live views, their ids and loads in progress are kept. Only the answers are affected, as the fill
// draw starts again from the seed in the settings.
void BannerAdView::ResetNetwork() {
    BannerAdNetworkState& net = BannerAdNetworkState::Get();
    net.queue.clear();
    net.forcedFill = -1;
    net.loads = 0;
    net.Reseed();
}

}  // namespace engine
