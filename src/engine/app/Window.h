#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/app/InputEvent.h"
#include "engine/app/PixelImage.h"
#include "engine/core/Math.h"

namespace engine {

struct WindowOptions {
    std::string title = "Skirmish";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    // For tests that draw without showing anything.
    bool hidden = false;
};

// A desktop window with an OpenGL 3.3 core context (functions through libepoxy). The context is
// current on the calling thread from construction on, so renderers may create GL objects at once.
// The first window starts SDL's video and game-controller subsystems, which then stay up until
// the process ends (the GL driver is loaded once).
class Window {
public:
    // Throws std::runtime_error with the system's reason when no window or context can be made.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a display server is named in the environment ($DISPLAY or $WAYLAND_DISPLAY).
    static bool DisplayAvailable();

    // Size of the GL surface in pixels (larger than the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    float dpi() const;
    bool fullScreen() const;
    // "3.3 (Core Profile) Mesa ..." as the driver reports it.
    std::string glVersion() const;

    void MakeCurrent();
    // 1: wait for the display's refresh; 0: present at once.
    void SetSwapInterval(int interval);
    void Resize(int width, int height);
    void SetFullScreen(bool on);
    // Hides the cursor and reports only its motion (mouse look); false gives the pointer back.
    // Returns whether the mode is now as asked.
    bool SetRelativeMouseMode(bool on);

    // Clears the whole back buffer (colour and depth) and sets the viewport to the drawable size.
    void Clear(const Color& color);
    // The back buffer as RGB rows top-down; call before Present.
    PixelImage ReadPixels() const;
    void Present();

    // Hands every pending system event to `sink`, translated to engine terms. Events the engine
    // has no use for are dropped.
    void PollEvents(const std::function<void(const InputEvent&)>& sink);
    // The reverse, for stand-in players: puts a key, mouse or finger event in the system's queue
    // as this window's, so the next PollEvents hands it over exactly like a person's input (in
    // order with everything else). Coordinates as PollEvents gives them; keys by keyName. False
    // when the kind of event cannot be posted or the queue refused it.
    bool Post(const InputEvent& event);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
