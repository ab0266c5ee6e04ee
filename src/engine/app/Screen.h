#pragma once

#include <functional>
#include <optional>

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The one source of the drawing surface's size, shape and density for UI and cameras. A windowed
// run keeps it equal to the window's drawable size; a headless run has the size it was given
// (1280x720 unless set).
class Screen {
public:
    static int width() { return s_.width; }
    static int height() { return s_.height; }
    static float dpi() { return s_.dpi; }
    static bool fullScreen() { return s_.fullScreen; }
    // The orientation last forced while the size still agrees with it (landscape: width >= height);
    // otherwise the one the device last reported while that agrees with the size; otherwise read
    // from the size: LandscapeLeft or Portrait.
    static ScreenOrientation orientation();
    static bool IsPortrait(ScreenOrientation o) {
        return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
    }

    // Forces an orientation; when the current size has the other shape the surface turns (width
    // and height swap), as a phone does.
    static void SetOrientation(ScreenOrientation o);
    // Asks for a size. A window resizes (full screen only in a run started with --fullscreen, so
    // a desktop player's window is never taken over); a headless screen takes the size at once.
    static void SetResolution(int width, int height, bool fullScreen);

    // Engine side: the application reports the real size and density, and handles requests.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { s_.dpi = dpi > 0 ? dpi : kDefaultDpi; }
    // How the device is held, as its display reports it (a phone turned upside down); null: the
    // platform does not say (a desktop window).
    static void SetDeviceOrientation(std::optional<ScreenOrientation> o) { s_.device = o; }
    using ResolutionHandler = std::function<void(int width, int height, bool fullScreen)>;
    // While set, SetResolution goes to the handler, which reports back through SetSize.
    static void SetResolutionHandler(ResolutionHandler handler) { s_.handler = std::move(handler); }
    static void SetFullScreenState(bool on) { s_.fullScreen = on; }
    // Back to a headless 1280x720 screen with no handler.
    static void Reset();

    static constexpr float kDefaultDpi = 96.f;

private:
    struct State {
        int width = 1280;
        int height = 720;
        float dpi = kDefaultDpi;
        bool fullScreen = false;
        bool forced = false;
        ScreenOrientation forcedOrientation = ScreenOrientation::LandscapeLeft;
        std::optional<ScreenOrientation> device;
        ResolutionHandler handler;
    };
    static State s_;
};

}  // namespace engine
