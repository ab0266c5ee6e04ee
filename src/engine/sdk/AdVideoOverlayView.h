#pragma once

#include "engine/core/Component.h"

namespace engine {

class AdNetwork;
class Scene;
class GameObject;
class Image;
class Text;
class Button;

// What a person sees of a rewarded video: a full-screen canvas over everything (drawn last,
// taking every touch) with the playing video, the seconds left, a progress bar and a close
// button that closes the video through the network (before the end: no reward). It follows the
// network's overlay state every frame and destroys itself once the overlay is closed.
class AdVideoOverlayView : public Component {
public:
    static constexpr int kSortingOrder = 30000;

    // Builds the view in `scene` (the persistent scene, so a scene change does not cut the video).
    static AdVideoOverlayView* Create(Scene& scene, AdNetwork& network);

    void Update() override;

    Button* closeButton() const { return close_; }
    Text* countdownText() const { return countdown_; }
    Image* progressImage() const { return progress_; }

private:
    void Refresh();

    AdNetwork* network_ = nullptr;
    Image* video_ = nullptr;
    Image* progress_ = nullptr;
    Text* countdown_ = nullptr;
    Button* close_ = nullptr;
};

}  // namespace engine
