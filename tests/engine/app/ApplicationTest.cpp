/*
 * Runs Application without a window and checks its frame loop, its event and pause listeners, and
 * the state it publishes through Time, Screen, Device and Application::Current. A case builds an
 * AppOptions with Headless, constructs the Application on the stack, then lets Run step frames or
 * hands events straight to DispatchEvent. That published state is static, and constructing a
 * second Application while one lives throws, so loops over cases keep their app inside the loop
 * body, where it is destroyed before the next one starts.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Device.h"
#include "engine/app/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Zero means "not given". With frames at 0 a run goes on until something quits it, and with fps at
// 0 a rate requested through SetTargetFrameRate can take effect.
AppOptions Headless(int frames = 0, int fps = 0) {
    AppOptions o;
    o.headless = true;
    o.frames = frames;
    o.fps = fps;
    return o;
}

// Quits from Update rather than LateUpdate, so the log can tell whether the rest of the quitting
// frame still runs.
class QuitAtFrame : public Component {
public:
    // Update sees frame counts from 1 upwards, so the default 0 never matches and the component
    // just logs.
    long long at = 0;
    std::vector<std::string> log;
    void Update() override {
        log.push_back("update " + std::to_string(Time::frameCount()));
        if (Time::frameCount() == at) Application::Current()->Quit();
    }
    void LateUpdate() override { log.push_back("late " + std::to_string(Time::frameCount())); }
};

// Leaves the other fields at their defaults; a test that needs a payload, such as the size of a
// resize, fills it in afterwards.
InputEvent Event(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    return e;
}

}  // namespace

TEST(Application, HeadlessRunStepsExactlyOneOverFpsAndStopsAtTheFrameBudget) {
    struct Case {
        int fps;
        int frames;
    };
    // The expected times are 120/60 = 2 s, 45/30 = 1.5 s and 10/1000 = 0.01 s.
    for (const Case& c : std::vector<Case>{{60, 120}, {30, 45}, {1000, 10}}) {
        Application app(Headless(c.frames, c.fps));
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.framesRun(), c.frames);
        EXPECT_EQ(Time::frameCount(), c.frames);
        // The last step is compared as a float, while the running totals below get a tolerance
        // because rounding adds up over the summed steps.
        EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / static_cast<float>(c.fps)) << c.fps;
        // No clock is read: real time is the same sum.
        EXPECT_NEAR(Time::realtimeAsDouble(), static_cast<double>(c.frames) / c.fps, 1e-5) << c.fps;
        EXPECT_NEAR(Time::timeAsDouble(), static_cast<double>(c.frames) / c.fps, 1e-5) << c.fps;
        // The frame budget is spent, so one more call reports false instead of stepping again.
        EXPECT_FALSE(app.RunFrame());
    }
}

TEST(Application, HeadlessRunNeverStartsTheVideoSystem) {
    Application app(Headless(5));
    app.Run();
    // SDL keeps this mask for the whole process, so the check also fails if anything earlier in
    // the same test binary left video running.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_TRUE(app.headless());
    EXPECT_EQ(app.window(), nullptr);
}

TEST(Application, QuitEndsTheRunAfterTheCurrentFrame) {
    Application app(Headless());
    // The world belongs to app, which outlives Run, so the component can still be read through q
    // once the run is over.
    auto* q = app.world().ActiveScene().CreateGameObject("q")->AddComponent<QuitAtFrame>();
    q->at = 3;
    app.Run();
    EXPECT_EQ(app.framesRun(), 3);
    // Quit is called in the Update of frame 3, yet "late 3" follows: the request ends the loop
    // between frames and never cuts one short.
    EXPECT_EQ(q->log,
              (std::vector<std::string>{"update 1", "late 1", "update 2", "late 2", "update 3", "late 3"}));
}

TEST(Application, GameFrameRateRequestHoldsUnlessTheCommandLineGaveOne) {
    struct Case {
        int commandLineFps;
        int requested;
        float expectedDelta;
    };
    // With 50 on the command line and 60 requested by the game, the step is 1/50 = 0.02 s, so the
    // command line wins. With 0 on the command line a positive request is taken as it is.
    const std::vector<Case> cases = {
        {0, 30, 1.f / 30.f},
        {0, 60, 1.f / 60.f},
        {0, -1, 1.f / 60.f},  // "platform default" means the default rate when headless
        {50, 60, 1.f / 50.f},
    };
    for (const Case& c : cases) {
        Application app(Headless(1, c.commandLineFps));
        // The request comes before Run, so it must already govern the first frame, the one frame
        // this case has.
        app.SetTargetFrameRate(c.requested);
        app.Run();
        EXPECT_FLOAT_EQ(Time::deltaTime(), c.expectedDelta) << c.commandLineFps << " then " << c.requested;
    }
}

TEST(Application, EventsReachListenersAndFocusChangesPauseOnce) {
    Application app(Headless());
    std::vector<InputEvent::Type> seen;
    std::vector<bool> pauses;
    app.AddEventListener([&](const InputEvent& e) { seen.push_back(e.type); });
    app.AddPauseListener([&](bool paused) { pauses.push_back(paused); });

    app.DispatchEvent(Event(InputEvent::Type::FocusLost));
    // The repeated loss still reaches event listeners but changes no state, so the pause listener
    // hears nothing: three focus events give the two entries true and false.
    app.DispatchEvent(Event(InputEvent::Type::FocusLost));
    EXPECT_TRUE(app.paused());
    app.DispatchEvent(Event(InputEvent::Type::FocusGained));
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

    // A Resized event carries the new width in x and the new height in y. 720 by 1280 is taller
    // than wide, hence Portrait.
    InputEvent resize = Event(InputEvent::Type::Resized);
    resize.x = 720;
    resize.y = 1280;
    app.DispatchEvent(resize);
    EXPECT_EQ(Screen::width(), 720);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);

    EXPECT_FALSE(app.quitRequested());
    app.DispatchEvent(Event(InputEvent::Type::Quit));
    EXPECT_TRUE(app.quitRequested());
    // Two losses, one gain, one resize and one quit make five: repeated events and the quit are
    // passed on to listeners like the others.
    EXPECT_EQ(seen.size(), 5u);
    // A quit that arrives between frames is honoured before the next frame steps.
    EXPECT_FALSE(app.RunFrame());
}

// A run told to play on behind other windows resumes at once and hears focus changes without
// pausing; told again, a lost focus pauses it as before.
TEST(Application, ARunThatPlaysOnBehindOtherWindowsIsNotPausedByALostFocus) {
    Application app(Headless());
    std::vector<bool> pauses;
    int focusEvents = 0;
    app.AddPauseListener([&](bool paused) { pauses.push_back(paused); });
    app.AddEventListener([&](const InputEvent& e) {
        if (e.type == InputEvent::Type::FocusLost || e.type == InputEvent::Type::FocusGained) ++focusEvents;
    });
    app.DispatchEvent(Event(InputEvent::Type::FocusLost));
    // Switching the setting off while paused resumes at once and tells the pause listeners,
    // without waiting for a focus event.
    app.SetPauseOnFocusLoss(false);
    EXPECT_FALSE(app.paused());
    app.DispatchEvent(Event(InputEvent::Type::FocusGained));
    app.DispatchEvent(Event(InputEvent::Type::FocusLost));
    EXPECT_FALSE(app.paused());
    EXPECT_EQ(focusEvents, 3);
    app.SetPauseOnFocusLoss(true);
    app.DispatchEvent(Event(InputEvent::Type::FocusLost));
    EXPECT_TRUE(app.paused());
    // The first true comes from the first loss, the false from switching the setting off, the last
    // true from the loss after it is on again. The gain and the loss in between add nothing.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false, true}));
}

TEST(Application, ListenersMayChangeTheListWhileCalledAndOneFailureSparesTheOthers) {
    Application app(Headless());
    std::vector<std::string> calls;
    // Declared before the listener is added because the lambda captures it by reference and reads
    // the id only when called, after AddEventListener has returned it.
    Application::ListenerId once = 0;
    once = app.AddEventListener([&](const InputEvent&) {
        calls.push_back("once");
        app.RemoveListener(once);
        // A listener added during a dispatch waits for the next event. KeyDown therefore logs
        // "once" and "last", and KeyUp logs "last" and then "added", which sits at the end of the
        // list.
        app.AddEventListener([&](const InputEvent&) { calls.push_back("added"); });
    });
    // Placed between the two logging listeners, so "last" appears only if the exception is held
    // back from the rest of the dispatch and from the caller.
    app.AddEventListener([](const InputEvent&) { throw std::runtime_error("listener bug"); });
    app.AddEventListener([&](const InputEvent&) { calls.push_back("last"); });

    app.DispatchEvent(Event(InputEvent::Type::KeyDown));
    app.DispatchEvent(Event(InputEvent::Type::KeyUp));
    EXPECT_EQ(calls, (std::vector<std::string>{"once", "last", "last", "added"}));
}

TEST(Application, DeviceFactsComeFromTheOptions) {
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "app-device-facts";
    std::filesystem::remove_all(dir);
    AppOptions o = Headless();
    o.offline = true;
    o.dataDir = dir.string();
    o.width = 1920;
    o.height = 1080;
    {
        // The enclosing block ends this app's life before the test goes on, which lets it check
        // that Current falls back to null and that a new Application can then be built.
        Application app(o);
        EXPECT_FALSE(Device::networkReachable());
        EXPECT_TRUE(std::filesystem::exists(dir / "device-id"));
        EXPECT_EQ(Screen::width(), 1920);
        EXPECT_EQ(Screen::height(), 1080);
        EXPECT_EQ(Application::Current(), &app);
        EXPECT_THROW(Application second(Headless()), std::logic_error);
    }
    EXPECT_EQ(Application::Current(), nullptr);
    Application online(Headless());
    // Reachability follows the options of the app now alive; the offline setting of the destroyed
    // one must not linger.
    EXPECT_TRUE(Device::networkReachable());
    std::filesystem::remove_all(dir);
}

TEST(Application, ScreenshotNeedsAWindow) {
    AppOptions o = Headless(1);
    o.screenshot = "shot.png";
    // The refused construction must also give up the place of the single instance, or the next
    // line would throw as well.
    EXPECT_THROW(Application app(o), std::invalid_argument);
    Application app(Headless(1));
    EXPECT_THROW(app.CaptureNextFrame([](PixelImage) {}), std::logic_error);
}
