#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Scene;
class Button;
class RectTransform;
class Text;

// What a person sees of a shown banner ad: a framed stand-in panel of the ad's size in screen
// pixels, at one of the network's screen positions, on its own canvas above the game's canvases
// and below a playing video. It takes the touches that land on it, as a real ad does. Built and
// removed by its BannerAdView.
class BannerAdPanelView : public Component {
public:
    static constexpr int kSortingOrder = 29000;

    // Builds the panel in `scene` (the persistent scene, so a scene change does not drop it).
    static BannerAdPanelView* Create(Scene& scene, const std::string& adUnitId);

    // Size in pixels; position as BannerAdView's codes (known codes only).
    void Place(int position, Vector2 sizePixels);
    // Called when the panel is tapped.
    void SetOnTap(std::function<void()> onTap);

    RectTransform* frame() const { return frame_; }
    Button* button() const { return button_; }
    Text* label() const { return label_; }

private:
    RectTransform* frame_ = nullptr;
    Button* button_ = nullptr;
    Text* label_ = nullptr;
};

}  // namespace engine
