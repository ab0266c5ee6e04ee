/*
 * Runs the main loop: it sets up the screen, the window and the world, then repeats frames until a
 * quit or the frame budget ends the run. RunFrame passes window events to DispatchEvent, picks the
 * time step, steps the world, presents the picture and waits. Event and pause listeners share one
 * list, which is compacted only when no dispatch is walking it. The constructor and destructor
 * depend on their order, since the world lives inside the window's lifetime.
 */
#include "engine/app/Application.h"

#include <SDL.h>

#include <stdexcept>
#include <utility>

#include "engine/app/Device.h"
#include "engine/app/Screen.h"
#include "engine/app/Window.h"
#include "engine/core/ContentError.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
InstanceSlot<Application> g_app;

// The counter starts at an arbitrary point, so only differences between two results mean anything.
double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

Application* Application::Current() {
    return g_app;
}

Application::Application(AppOptions options) : options_(std::move(options)) {
    // Checked before anything else, so a refused second application leaves the global Screen and
    // Device state of the first untouched.
    if (g_app) throw std::logic_error("an application is already running");
    if (options_.headless && !options_.screenshot.empty())
        throw std::invalid_argument("--screenshot needs a window; this run is headless");
    targetFps_ = options_.EffectiveFps();
    Device::SetNetworkReachable(!options_.offline);
    if (!options_.dataDir.empty()) Device::LoadOrCreateId(options_.dataDir);

    Screen::Reset();
    Device::SetMousePointer(!options_.headless);
    if (options_.headless) {
        Screen::SetSize(options_.width, options_.height);
        Screen::SetFullScreenState(options_.fullScreen);
        Log::Info("headless run: {}x{} screen, {} frames a second", options_.width, options_.height,
                  targetFps_);
    } else {
        WindowOptions wo;
        wo.title = options_.title;
        wo.width = options_.width;
        wo.height = options_.height;
        wo.fullScreen = options_.fullScreen;
        window_ = std::make_unique<Window>(wo);
        // The drawable size is read back because it can differ from the size asked for, for
        // example on a high-DPI display.
        Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
        Screen::SetDpi(window_->dpi());
        Screen::SetFullScreenState(window_->fullScreen());
        // The handler captures this application, so the destructor has to take it out of Screen
        // before the window goes.
        Screen::SetResolutionHandler([this](int w, int h, bool full) {
            window_->Resize(w, h);
            // A run started without --fullscreen takes the new size but ignores the full screen
            // request; the state reported below stays the window's real one.
            if (options_.fullScreen) window_->SetFullScreen(full);
            Screen::SetSize(window_->drawableWidth(), window_->drawableHeight());
            Screen::SetFullScreenState(window_->fullScreen());
        });
        ApplyFrameRate();
        Log::Info("window {}x{}, OpenGL {}", Screen::width(), Screen::height(), window_->glVersion());
    }
    world_ = std::make_unique<World>();
    // Set last, so Current() does not return an application whose constructor is still running or
    // has thrown.
    g_app.Set(this);
}

Application::~Application() {
    // The world goes first, while the window and its GL context still exist for its systems to
    // free their objects.
    world_.reset();
    Screen::SetResolutionHandler(nullptr);
    window_.reset();
    g_app.Clear(this);
}

int Application::Run() {
    while (RunFrame()) {
    }
    return 0;
}

bool Application::RunFrame(std::optional<float> given) {
    if (done_) return false;
    if (window_) {
        window_->PollEvents([this](const InputEvent& e) { DispatchEvent(e); });
        double now = Seconds();
        // In a windowed run the target may be 0 or less (vsync), so the nominal step falls back to
        // 1/60 second instead of dividing by zero.
        const float step = 1.f / static_cast<float>(targetFps_ > 0 ? targetFps_ : AppOptions::kDefaultFps);
        float delta =
            lastFrameStart_ < 0 || options_.fixedStep ? step : static_cast<float>(now - lastFrameStart_);
        // Updated even when the caller supplies the delta, so a later measured frame counts from
        // this one and not from long ago.
        lastFrameStart_ = now;
        if (given) delta = *given;
        window_->MakeCurrent();
        window_->Clear(clearColor_);
        lastDelta_ = delta;
        world_->Step(delta);
    } else {
        // No zero check is needed: without a window, SetTargetFrameRate turns 0 or less into the
        // default.
        lastDelta_ = given ? *given : 1.f / static_cast<float>(targetFps_);
        world_->Step(lastDelta_);
    }
    ++frames_;
    // Evaluated after the step, so a quit raised by an event or by the world still finishes this
    // frame. With --frames 3, the third frame raises frames_ to 3 and is the last.
    bool last = quit_ || (options_.frames > 0 && frames_ >= options_.frames);
    if (window_) {
        // Pixels are read before Present, because the back buffer's content is undefined after a
        // swap.
        if (last && !options_.screenshot.empty()) SaveScreenshot();
        // The exchange empties capture_ before the callback runs, so the callback can ask for the
        // following frame without its request being wiped.
        if (capture_) std::exchange(capture_, nullptr)(window_->ReadPixels());
        window_->Present();
        if (!last && !options_.fixedStep) WaitForNextFrame();
    }
    done_ = last;
    return !done_;
}

void Application::SaveScreenshot() {
    window_->ReadPixels().SavePng(options_.screenshot);
    Log::Info("screenshot written to '{}'", options_.screenshot);
}

void Application::CaptureNextFrame(std::function<void(PixelImage)> take) {
    if (!window_) throw std::logic_error("a headless run has no picture to capture");
    capture_ = std::move(take);
}

void Application::SetTargetFrameRate(int fps) {
    if (options_.fps > 0) {
        Log::Debug("frame rate stays {} (given on the command line), not {}", options_.fps, fps);
        return;
    }
    if (!window_ && fps <= 0) fps = AppOptions::kDefaultFps;
    targetFps_ = fps;
    ApplyFrameRate();
}

void Application::ApplyFrameRate() {
    if (!window_) return;
    // With a frame rate to hold, the loop does the waiting; vsync would fight it.
    window_->SetSwapInterval(targetFps_ > 0 ? 0 : 1);
    // Drops the old schedule; the next wait starts a new one with the new period.
    nextFrameDue_ = -1;
}

void Application::WaitForNextFrame() {
    if (targetFps_ <= 0) return;
    double period = 1.0 / targetFps_;
    double now = Seconds();
    if (nextFrameDue_ < 0) nextFrameDue_ = now;
    // Advancing from the previous due time, not from now, keeps small errors from adding up. At 60
    // fps, a schedule at 10.0000 s moves to 10.0167 s; a frame done at 10.0050 s waits 11.7 ms,
    // cut to 11 ms below, and the next due time is still 10.0333 s.
    nextFrameDue_ += period;
    // After a long frame the schedule starts again instead of rushing to catch up.
    if (nextFrameDue_ < now) {
        nextFrameDue_ = now;
        return;
    }
    double wait = nextFrameDue_ - now;
    if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

Application::ListenerId Application::AddEventListener(std::function<void(const InputEvent&)> listener) {
    // Both kinds of listener draw ids from one counter, so RemoveListener needs no hint about the
    // kind.
    listeners_.push_back({nextListenerId_, std::move(listener), {}});
    return nextListenerId_++;
}

Application::ListenerId Application::AddPauseListener(std::function<void(bool)> listener) {
    listeners_.push_back({nextListenerId_, {}, std::move(listener)});
    return nextListenerId_++;
}

void Application::RemoveListener(ListenerId id) {
    // Only marks the entry: a dispatch may be walking the list by index, and erasing now would
    // shift the entries under it.
    for (Listener& l : listeners_)
        if (l.id == id) l.removed = true;
    Compact();
}

void Application::Compact() {
    // A nested dispatch leaves the depth above 0, so the outermost one does the erasing once it
    // has finished.
    if (dispatchDepth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

namespace {
// Keeps the list from being compacted under a dispatch, even one that a content error ends.
struct DispatchScope {
    explicit DispatchScope(int& depth) : depth_(depth) { ++depth_; }
    ~DispatchScope() { --depth_; }
    int& depth_;
};

template <class F>
void CallGuarded(const char* what, F&& f) {
    try {
        f();
    } catch (const ContentError&) {
        throw;
    } catch (const std::exception& e) {
        Log::Error("{} listener failed: {}", what, e.what());
    }
}
}  // namespace

void Application::DispatchEvent(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::Quit:
            quit_ = true;
            break;
        case InputEvent::Type::Resized:
            Screen::SetSize(static_cast<int>(event.x), static_cast<int>(event.y));
            break;
        default:
            break;
    }
    {
        DispatchScope scope(dispatchDepth_);
        // The count is fixed up front, so listeners added during this dispatch wait for the next
        // event. The list cannot shrink meanwhile, which keeps every index below n valid.
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (listeners_[i].removed || !listeners_[i].onEvent) continue;
            // A copy: the listener may add listeners, which can move the list.
            auto fn = listeners_[i].onEvent;
            CallGuarded("event", [&] { fn(event); });
        }
    }
    Compact();
    // Pausing follows the event listeners, so they hear of the focus change before the pause
    // listeners hear of its effect.
    if (event.type == InputEvent::Type::FocusLost && pauseOnFocusLoss_) SetPaused(true);
    // Gaining focus resumes the run however it was paused, including by a direct SetPaused(true).
    if (event.type == InputEvent::Type::FocusGained) SetPaused(false);
}

void Application::SetPauseOnFocusLoss(bool on) {
    pauseOnFocusLoss_ = on;
    if (!on) SetPaused(false);
}

void Application::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Stored before the calls, so a listener that asks paused() sees the new state, and one that
    // sets the same state again returns at once.
    paused_ = paused;
    {
        DispatchScope scope(dispatchDepth_);
        size_t n = listeners_.size();
        for (size_t i = 0; i < n; ++i) {
            if (listeners_[i].removed || !listeners_[i].onPause) continue;
            auto fn = listeners_[i].onPause;
            CallGuarded("pause", [&] { fn(paused); });
        }
    }
    Compact();
}

}  // namespace engine
