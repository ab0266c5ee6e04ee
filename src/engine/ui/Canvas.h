#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiFrame.h"

namespace engine {

// Root of a UI tree, drawn over the 3D view (screen-space overlay). The root canvas's rect is the
// whole screen in canvas units (screen pixels / scale factor, from a CanvasScaler on the same
// object); its own Transform and RectTransform values are ignored. Root canvases draw in
// ascending sortingOrder; equal orders draw in scene order (active scene, then the persistent
// one, each depth-first). A Canvas below another canvas is laid out and drawn as an ordinary
// part of its parent's tree. A disabled root canvas is neither drawn nor hit by pointers.
class Canvas : public Component {
public:
    int sortingOrder = 0;

    // Fields: sortingOrder.
    void Configure(ConfigReader& r) override;

    // No Canvas on any ancestor.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // Canvas units to pixels: the CanvasScaler's factor for the current screen, else 1.
    float scaleFactor() const;
    // The screen in canvas units, lower-left origin.
    UiFrame RootFrame() const;

    // Size of the window (or of the headless screen) in pixels; the app sets it at start-up and
    // on every resize. 1280 x 720 until set.
    static void SetScreenSize(const Vector2& pixels);
    static Vector2 ScreenSize();
    // Runs the layout pass (content size fitters, layout groups, scroll clamping) on every active
    // root canvas, so rects read afterwards are final for this frame.
    static void ForceUpdateCanvases();
    // Active, enabled root canvases of the loaded scenes in draw order (first drawn first).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
};

}  // namespace engine
