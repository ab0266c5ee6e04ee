/*
 * Keeps the size, full-screen flag and orientation in one shared state, where the shape of the
 * size decides which orientation can be reported and a resolution handler, while set, takes over
 * requests for a new size.
 */
#include "engine/app/Screen.h"

#include <algorithm>

namespace engine {

Screen::State Screen::s_{};

ScreenOrientation Screen::orientation() {
    bool landscape = s_.width >= s_.height;
    // IsPortrait differing from `landscape` means that the two shapes agree; a square counts as
    // landscape.
    if (s_.forced && IsPortrait(s_.forcedOrientation) != landscape) return s_.forcedOrientation;
    if (s_.device && IsPortrait(*s_.device) != landscape) return *s_.device;
    return landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
}

void Screen::SetOrientation(ScreenOrientation o) {
    s_.forced = true;
    s_.forcedOrientation = o;
    bool landscape = s_.width >= s_.height;
    // Forcing Portrait on 1280x720 asks for 720x1280; a square has nothing to swap.
    if (IsPortrait(o) == landscape && s_.width != s_.height)
        SetResolution(s_.height, s_.width, s_.fullScreen);
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (s_.handler) {
        s_.handler(width, height, fullScreen);
        return;
    }
    s_.width = width;
    s_.height = height;
    s_.fullScreen = fullScreen;
}

void Screen::SetSize(int width, int height) {
    s_.width = std::max(width, 1);
    s_.height = std::max(height, 1);
}

void Screen::Reset() {
    s_ = State{};
}

}  // namespace engine
