#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/AppOptions.h"
#include "engine/app/InputEvent.h"
#include "engine/app/PixelImage.h"
#include "engine/core/Math.h"

namespace engine {

class Window;
class World;

// One run of the program: the world and its main loop, and in a windowed run the window.
//
// A frame: the window's events go to the listeners (a close asks to quit); the back buffer is
// cleared; World::Step runs with the GL context current (systems draw in their Render); on the
// last frame the back buffer is saved when a screenshot was asked for; the frame is presented.
// A headless run has no window, never starts the video system, and steps the world by exactly
// 1/fps seconds a frame. A windowed run steps by the measured time (World caps long frames) and
// waits out the rest of each frame to hold the target frame rate; with AppOptions::fixedStep it
// steps by 1/fps as a headless run does and does not wait.
//
// The run is paused while the window has no focus (or the app is in the background), unless
// SetPauseOnFocusLoss(false) said otherwise: pause listeners hear of every change; the world
// keeps stepping.
class Application {
public:
    // Opens the window unless headless; throws std::runtime_error when it cannot, and
    // std::invalid_argument for a screenshot asked of a headless run.
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, or null (tests that build a World alone have none).
    static Application* Current();

    World& world() { return *world_; }
    // Null in a headless run.
    Window* window() { return window_.get(); }
    bool headless() const { return !window_; }
    const AppOptions& options() const { return options_; }

    // Runs frames until Quit, the window closes or the frame budget (--frames) is spent.
    // Returns the exit status.
    int Run();
    // One frame; false once the run is over. With `delta`, the world steps by it whatever the
    // clock says (a replay's recorded frame); the waiting is the same.
    bool RunFrame(std::optional<float> delta = std::nullopt);
    // The real seconds the last frame stepped the world by (0 before the first).
    float lastFrameDelta() const { return lastDelta_; }
    // Ends the run after the current frame.
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    long long framesRun() const { return frames_; }

    // Frames per second. Headless: the frame delta becomes 1/fps. Windowed: the loop waits for
    // the rest of each frame; 0 or less follows the display's refresh (vsync). Ignored while a
    // frame rate given on the command line holds.
    void SetTargetFrameRate(int fps);
    int targetFrameRate() const { return targetFps_; }

    void SetClearColor(const Color& c) { clearColor_ = c; }

    // Hands the picture of the next frame, read just before it is presented, to `take` (once).
    // Windowed runs only: a headless run has no picture and refuses (std::logic_error).
    void CaptureNextFrame(std::function<void(PixelImage)> take);

    using ListenerId = int;
    // Listeners may add or remove listeners while they are called; one added during a dispatch
    // hears the next event. An exception in a listener is logged and the others still run
    // (broken content still stops the program).
    ListenerId AddEventListener(std::function<void(const InputEvent&)> listener);
    ListenerId AddPauseListener(std::function<void(bool paused)> listener);
    void RemoveListener(ListenerId id);
    // Handles an event as if it came from the window: tests and scripted input use it.
    void DispatchEvent(const InputEvent& event);
    bool paused() const { return paused_; }
    // Pauses or resumes as a focus change would, whatever pauseOnFocusLoss says (a replay plays
    // the recorded pauses this way); pause listeners hear of a change.
    void SetPaused(bool paused);
    // Whether losing the focus pauses the run (it does unless told otherwise). A run nobody sits
    // in front of (an autopilot's) plays on behind other windows; turning it off resumes a run
    // paused that way. Listeners still hear the focus events.
    void SetPauseOnFocusLoss(bool on);
    bool pauseOnFocusLoss() const { return pauseOnFocusLoss_; }

private:
    struct Listener {
        ListenerId id;
        std::function<void(const InputEvent&)> onEvent;
        std::function<void(bool)> onPause;
        bool removed = false;
    };
    void Compact();
    void ApplyFrameRate();
    void WaitForNextFrame();
    void SaveScreenshot();

    AppOptions options_;
    std::unique_ptr<Window> window_;
    // After the window: destroyed first, so systems free their GL objects while the context lives.
    std::unique_ptr<World> world_;
    std::vector<Listener> listeners_;
    int nextListenerId_ = 1;
    int dispatchDepth_ = 0;
    int targetFps_ = AppOptions::kDefaultFps;
    long long frames_ = 0;
    float lastDelta_ = 0;
    bool quit_ = false;
    bool done_ = false;
    bool paused_ = false;
    bool pauseOnFocusLoss_ = true;
    Color clearColor_{0.18f, 0.22f, 0.28f, 1.f};
    std::function<void(PixelImage)> capture_;
    double lastFrameStart_ = -1;
    double nextFrameDue_ = -1;
};

}  // namespace engine
