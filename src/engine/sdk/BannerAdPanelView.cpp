/*
 * Builds the placeholder banner as a small tree of UI objects and lets its owner place it and hear
 * its taps. Create makes a root with its own canvas, a frame that carries the border image and the
 * button, and the fill, badge and unit label under that frame. Place and SetOnTap work through the
 * pointers Create stores at its end, so they need a panel that came from Create. The frame gets
 * its size and screen position only from Place.
 */
#include "engine/sdk/BannerAdPanelView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/sdk/AdVideoOverlayView.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

static_assert(BannerAdPanelView::kSortingOrder < AdVideoOverlayView::kSortingOrder,
              "a playing video covers the banner");

namespace {

// Anchor (and pivot) of each screen-position code, in the network's numbering.
constexpr std::array<Vector2, 7> kAnchors{{
    {0.5f, 1.f},   // top
    {0.5f, 0.f},   // bottom
    {0.f, 1.f},    // top left
    {1.f, 1.f},    // top right
    {0.f, 0.f},    // bottom left
    {1.f, 0.f},    // bottom right
    {0.5f, 0.5f},  // centre
}};

constexpr float kBorder = 3;

RectTransform* MakeRect(Scene& scene, const char* name, GameObject* parent) {
    GameObject* g = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    return g->AddComponent<RectTransform>();
}

// Ties the rect to all four sides of its parent. With stretched anchors sizeDelta is added to the
// parent's size, so an inset of 3 in a 300 x 250 frame gives 294 x 244, and the contents follow
// each resize in Place.
void Stretch(RectTransform* rt, float inset) {
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {-2 * inset, -2 * inset};
}

}  // namespace

BannerAdPanelView* BannerAdPanelView::Create(Scene& scene, const std::string& adUnitId) {
    // No scaler: canvas units are screen pixels, the unit the network sizes its ads in.
    RectTransform* rootRect = MakeRect(scene, "BannerAdPanel", nullptr);
    GameObject* root = &rootRect->gameObject();
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;

    RectTransform* frameRect = MakeRect(scene, "Frame", root);
    auto* border = frameRect->gameObject().AddComponent<Image>();
    border->color = {0.1f, 0.1f, 0.12f, 1};
    auto* button = frameRect->gameObject().AddComponent<Button>();

    RectTransform* fillRect = MakeRect(scene, "Fill", &frameRect->gameObject());
    Stretch(fillRect, kBorder);
    auto* fill = fillRect->gameObject().AddComponent<Image>();
    fill->color = {0.93f, 0.9f, 0.8f, 1};
    // The fill covers the inside of the frame, so it is kept from being a touch target in place of
    // the frame that has the button.
    fill->raycastTarget = false;

    RectTransform* badgeRect = MakeRect(scene, "Text_Ad", &frameRect->gameObject());
    badgeRect->anchorMin = badgeRect->anchorMax = badgeRect->pivot = {0, 1};
    badgeRect->anchoredPosition = {kBorder + 4, -kBorder - 2};
    badgeRect->sizeDelta = {40, 20};
    auto* badge = badgeRect->gameObject().AddComponent<Text>();
    badge->text = "AD";
    badge->fontSize = 14;
    badge->bold = true;
    badge->color = {0.8f, 0.45f, 0.1f, 1};

    RectTransform* labelRect = MakeRect(scene, "Text_Unit", &frameRect->gameObject());
    Stretch(labelRect, kBorder + 6);
    auto* label = labelRect->gameObject().AddComponent<Text>();
    label->text = adUnitId;
    label->fontSize = 14;
    label->alignment = UiTextAlign::MiddleCenter;
    label->color = {0.25f, 0.25f, 0.3f, 1};

    auto* view = root->AddComponent<BannerAdPanelView>();
    view->frame_ = frameRect;
    view->button_ = button;
    view->label_ = label;
    return view;
}

void BannerAdPanelView::Place(int position, Vector2 sizePixels) {
    // The cast turns a negative code into a huge index, so at() throws std::out_of_range for it as
    // for 7 and above.
    const Vector2 anchor = kAnchors.at(static_cast<size_t>(position));
    // Sharing one point for anchor and pivot lets a zero offset put the frame flush with its edge
    // or corner, whatever its size.
    frame_->anchorMin = frame_->anchorMax = frame_->pivot = anchor;
    frame_->anchoredPosition = {0, 0};
    frame_->sizeDelta = sizePixels;
    // The unit's name fits on one line whatever the screen density.
    label_->fontSize = std::max(9, static_cast<int>(std::lround(sizePixels.x / 21.f)));
}

void BannerAdPanelView::SetOnTap(std::function<void()> onTap) {
    // Clearing first means a second call replaces the handler, so one tap never runs two.
    button_->onClick.RemoveAllListeners();
    button_->onClick.AddListener(std::move(onTap));
}

}  // namespace engine
