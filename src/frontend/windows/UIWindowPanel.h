#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

class UIBaseWindow;

// The full-screen holder of one window (template "UIInterface/Common/UIWindowPanel"): its
// background image lies behind the window and takes the touches that miss the window, so
// nothing below a shown window can be pressed through it.
class UIWindowPanel : public engine::Component {
public:
    engine::Ref<UIBaseWindow> uiwindow;
    // The Image on the holder itself; null when the template has none.
    engine::Image* bgImage = nullptr;

    void Awake() override;
};
