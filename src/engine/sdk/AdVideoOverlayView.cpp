/*
 * Draws the state of a rewarded video and passes the close button on to the network. Create builds
 * the canvas and its children, stores the parts that change and fills them in once; after that
 * Update reads the network's overlay state every frame and either refreshes those parts or
 * destroys the object. The view keeps no clock of its own, so the countdown, bar and colours
 * follow the network's seconds left and stand still when these do.
 */
#include "engine/sdk/AdVideoOverlayView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Filled by position in the brace lists below, so the order of the fields matters.
struct Layout {
    Vector2 anchorMin, anchorMax, pivot, position, size;
};

GameObject* MakeRect(Scene& scene, const char* name, GameObject* parent, const Layout& l) {
    GameObject* g = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    auto* rt = g->AddComponent<RectTransform>();
    rt->anchorMin = l.anchorMin;
    rt->anchorMax = l.anchorMax;
    rt->pivot = l.pivot;
    rt->anchoredPosition = l.position;
    rt->sizeDelta = l.size;
    return g;
}

// Anchors on opposite corners with no offset and no extra size make the rect fill its parent.
const Layout kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

}  // namespace

AdVideoOverlayView* AdVideoOverlayView::Create(Scene& scene, AdNetwork& network) {
    GameObject* root = scene.CreateGameObject("AdVideoOverlay");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    // The positions and sizes below are in units of a 1280x720 screen; the 960x540 video takes
    // three quarters of that each way.
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;

    // Black behind the video; as a raycast target it keeps touches away from the game below.
    auto* background = MakeRect(scene, "Background", root, kStretch)->AddComponent<Image>();
    background->color = {0, 0, 0, 1};

    GameObject* video =
        MakeRect(scene, "Video", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 540}});
    auto* videoImage = video->AddComponent<Image>();
    videoImage->raycastTarget = false;
    auto* label = MakeRect(scene, "Text_Ad", video, {{0, 1}, {0, 1}, {0, 1}, {16, -12}, {120, 40}})
                      ->AddComponent<Text>();
    label->text = "AD";
    label->fontSize = 28;
    label->bold = true;

    auto* progress = MakeRect(scene, "Progress", root, {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 10}})
                         ->AddComponent<Image>();
    progress->color = {1, 0.8f, 0.2f, 1};
    progress->fillMethod = UiFillMethod::Horizontal;
    progress->fillAmount = 0;
    progress->raycastTarget = false;

    auto* countdown = MakeRect(scene, "Text_Countdown", root, {{0, 1}, {0, 1}, {0, 1}, {24, -24}, {160, 60}})
                          ->AddComponent<Text>();
    countdown->fontSize = 40;
    countdown->bold = true;
    countdown->alignment = UiTextAlign::MiddleLeft;

    GameObject* closeObj =
        MakeRect(scene, "Button_Close", root, {{1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72}});
    auto* closeImage = closeObj->AddComponent<Image>();
    closeImage->color = {0.15f, 0.15f, 0.15f, 0.85f};
    auto* close = closeObj->AddComponent<Button>();
    auto* cross = MakeRect(scene, "Text", closeObj, kStretch)->AddComponent<Text>();
    cross->text = "X";
    cross->fontSize = 40;
    cross->bold = true;
    cross->alignment = UiTextAlign::MiddleCenter;

    auto* view = root->AddComponent<AdVideoOverlayView>();
    // Refresh uses these pointers unchecked, so they have to be set before its first call.
    view->network_ = &network;
    view->video_ = videoImage;
    view->progress_ = progress;
    view->countdown_ = countdown;
    view->close_ = close;
    // The callback holds the network by reference, so the network has to outlive the button; its
    // destructor removes the view.
    close->onClick.AddListener([&network] { network.PressClose(); });
    view->Refresh();
    return view;
}

void AdVideoOverlayView::Update() {
    if (!network_ || !network_->Overlay().showing) {
        Destroy(&gameObject());
        return;
    }
    Refresh();
}

void AdVideoOverlayView::Refresh() {
    const AdNetwork::VideoOverlay& o = network_->Overlay();
    // With 3.75 of 15 seconds left, 0.75 has been played. A length of 0 counts as played out,
    // which avoids dividing by zero.
    const double played = o.length > 0 ? 1.0 - o.secondsLeft / o.length : 1.0;
    progress_->fillAmount = static_cast<float>(std::clamp(played, 0.0, 1.0));
    // Rounded up, so 14.2 seconds left shows 15, and 0 does not appear while the video still
    // plays.
    countdown_->text =
        o.finished ? std::string() : std::to_string(static_cast<int>(std::ceil(o.secondsLeft)));
    // The "video": a slow colour sweep, so a person sees it playing, frozen once it has ended.
    const float t = static_cast<float>(o.length - o.secondsLeft);
    // Each channel swings by 0.25 around its middle value at its own speed: red runs from 0.1 to
    // 0.6, and green and blue also stay between 0 and 1.
    video_->color = {0.35f + 0.25f * std::sin(t * 0.9f), 0.3f + 0.25f * std::sin(t * 1.3f + 2.f),
                     0.45f + 0.25f * std::sin(t * 0.7f + 4.f), 1};
}

}  // namespace engine
