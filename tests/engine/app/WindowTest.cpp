/*
 * Runs real windows and checks what they draw, how they keep time and what their event pump
 * returns. Pixels are checked by clearing the surface to one colour, drawing a band of another
 * across the top and reading the picture back, either from the window itself or through an
 * Application's screenshot or capture. The timing tests run a fixed number of frames and compare
 * the clocks afterwards. The last test posts input events and polls them back. The tests need a
 * display and are skipped without one.
 */
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/InputEvent.h"
#include "engine/app/PixelImage.h"
#include "engine/app/Screen.h"
#include "engine/app/Window.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

// Skipping in SetUp keeps the test body from running, so no test tries to open a window where
// there is no display.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Window::DisplayAvailable()) GTEST_SKIP() << "no display";
    }
};

// Compares red, green and blue and leaves alpha unchecked. The coordinates are printed because one
// test probes several pixels.
void ExpectRgb(const PixelImage& img, int x, int y, int r, int g, int b) {
    const uint8_t* p = img.Pixel(x, y);
    EXPECT_EQ(p[0], r) << x << "," << y;
    EXPECT_EQ(p[1], g) << x << "," << y;
    EXPECT_EQ(p[2], b) << x << "," << y;
}

// Draws in Render like the renderer will: the top rows green over the cleared colour.
class TopBand : public System {
public:
    void Render() override {
        ++renders;
        glEnable(GL_SCISSOR_TEST);
        // GL puts y = 0 at the bottom, so starting at height - 10 covers the ten top rows. On a
        // surface 100 high that is GL rows 90 to 99, which are picture rows 0 to 9.
        glScissor(0, Screen::height() - 10, Screen::width(), 10);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    int renders = 0;
};

}  // namespace

TEST_F(WindowTest, OpensACoreContextAndReadsBackTopRowFirst) {
    WindowOptions o;
    o.width = 160;
    o.height = 120;
    o.hidden = true;
    Window window(o);
    // epoxy gives the version as ten times the major plus the minor, so 33 means OpenGL 3.3.
    EXPECT_GE(epoxy_gl_version(), 33);
    EXPECT_TRUE(epoxy_is_desktop_gl());
    EXPECT_EQ(window.drawableWidth(), 160);
    EXPECT_EQ(window.drawableHeight(), 120);

    window.Clear({1, 0, 0, 1});
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 110, 160, 10);  // GL counts rows from the bottom: this is the top band
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    PixelImage img = window.ReadPixels();
    ASSERT_EQ(img.width(), 160);
    ASSERT_EQ(img.height(), 120);
    ExpectRgb(img, 5, 0, 0, 0, 255);
    // Rows 9 and 10 sit on either side of the band's edge, so a picture that is upside down or off
    // by one row fails here.
    ExpectRgb(img, 5, 9, 0, 0, 255);
    ExpectRgb(img, 5, 10, 255, 0, 0);
    ExpectRgb(img, 159, 119, 255, 0, 0);
    window.Present();
}

TEST_F(WindowTest, WindowedRunDrawsThroughSystemsAndSavesTheLastFrame) {
    std::string shot = ::testing::TempDir() + "window-run.png";
    // A picture left by an earlier run would otherwise pass for this run's screenshot.
    std::filesystem::remove(shot);
    AppOptions o;
    o.width = 200;
    o.height = 100;
    o.frames = 3;
    o.screenshot = shot;
    Application app(o);
    ASSERT_NE(app.window(), nullptr);
    EXPECT_EQ(Screen::width(), 200);
    EXPECT_EQ(Screen::height(), 100);
    app.SetClearColor({0, 0, 1, 1});
    // The world takes ownership of the system, so the raw pointer is good for as long as app
    // lives.
    auto* band = app.world().AddSystem(std::make_unique<TopBand>());
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(band->renders, 3);
    EXPECT_GT(Time::realtimeAsDouble(), 0.0);

    PixelImage img = PixelImage::LoadPng(shot);
    ASSERT_EQ(img.width(), 200);
    ASSERT_EQ(img.height(), 100);
    // Row 0 lies in the green band that TopBand draws, and row 50 shows the clear colour, so the
    // saved picture holds both.
    ExpectRgb(img, 100, 0, 0, 255, 0);
    ExpectRgb(img, 100, 50, 0, 0, 255);
    std::filesystem::remove(shot);
}

TEST_F(WindowTest, ACapturedFrameIsTheNextOneAsItIsPresented) {
    AppOptions o;
    o.width = 120;
    o.height = 80;
    Application app(o);
    app.SetClearColor({0, 0, 1, 1});
    // This frame is plain blue with no band. If the capture handed back a frame already shown, the
    // green and red checks below would fail.
    app.RunFrame();
    app.world().AddSystem(std::make_unique<TopBand>());
    app.SetClearColor({1, 0, 0, 1});
    std::vector<PixelImage> pictures;
    app.CaptureNextFrame([&pictures](PixelImage p) { pictures.push_back(std::move(p)); });
    app.RunFrame();
    // A second frame after the capture shows that the callback is used up by the first.
    app.RunFrame();
    ASSERT_EQ(pictures.size(), 1u) << "one capture, one picture";
    PixelImage& img = pictures.front();
    ASSERT_EQ(img.width(), 120);
    ASSERT_EQ(img.height(), 80);
    ExpectRgb(img, 60, 0, 0, 255, 0);
    ExpectRgb(img, 60, 60, 255, 0, 0);
}

TEST_F(WindowTest, WindowedRunHoldsTheTargetFrameRate) {
    AppOptions o;
    o.width = 64;
    o.height = 64;
    o.frames = 13;
    o.fps = 30;
    Application app(o);
    app.Run();
    // 12 waits of a 30th of a second; a loop that did not wait would take a few milliseconds.
    EXPECT_GT(Time::realtimeAsDouble(), 0.3);
}

// On a fixed step a window run keeps the game clock, the real-time clock and the audio clock to
// its frames, as a headless run does, however long each frame took to draw.
TEST_F(WindowTest, AWindowedRunOnAFixedStepKeepsEveryClockToItsFrames) {
    AppOptions o;
    o.width = 64;
    o.height = 64;
    o.frames = 13;
    o.fps = 30;
    o.fixedStep = true;
    Application app(o);
    InstallEngineSystems(app);
    app.Run();
    // Thirteen steps of a 30th make about 0.433 s. The test above allows any time over its bound,
    // but here the clocks must match the frame count.
    EXPECT_NEAR(Time::timeAsDouble(), 13.0 / 30, 1e-5);
    EXPECT_NEAR(Time::realtimeAsDouble(), 13.0 / 30, 1e-5);
    EXPECT_NEAR(AudioSettings::dspTime(), 13.0 / 30, 1e-3) << "the audio clock follows the frames";
}

// What a stand-in player posts comes back from the event pump as a person's input would: keys by
// their names, the mouse with its button, place and motion, fingers with their own ids, in the
// order they were posted.
TEST_F(WindowTest, PostedEventsComeBackFromThePumpAsTheyWent) {
    WindowOptions o;
    o.width = 320;
    o.height = 200;
    o.hidden = true;
    Window window(o);
    // Empties the queue of whatever opening the window put there, so that the later poll starts
    // from the posted events.
    window.PollEvents([](const InputEvent&) {});
    using T = InputEvent::Type;
    auto key = [](T type, const char* name) {
        InputEvent e;
        e.type = type;
        e.keyName = name;
        return e;
    };
    auto pointer = [](T type, InputEvent::PointerKind kind, int button, float x, float y, float dx = 0,
                      float dy = 0) {
        InputEvent e;
        e.type = type;
        e.pointerKind = kind;
        // Touches get an id other than 0 so that the check at the end can tell a carried id from a
        // default one.
        e.pointerId = kind == InputEvent::PointerKind::Touch ? 7 : 0;
        e.button = button;
        e.x = x;
        e.y = y;
        e.dx = dx;
        e.dy = dy;
        return e;
    };
    const auto mouse = InputEvent::PointerKind::Mouse, touch = InputEvent::PointerKind::Touch;
    // The four keys must stay in front, because the comparison loop tells keys from pointers by
    // index. Both "w" and "W" are expected back as "W", so names are matched without regard to
    // case and returned in one spelling.
    const std::vector<InputEvent> sent = {
        key(T::KeyDown, "w"),
        key(T::KeyUp, "W"),
        key(T::KeyDown, "space"),
        key(T::KeyDown, "escape"),
        pointer(T::PointerDown, mouse, 1, 100, 50),
        pointer(T::PointerMove, mouse, 1, 110, 40, 10, -10),
        pointer(T::PointerUp, mouse, 1, 110, 40),
        pointer(T::PointerDown, mouse, 3, 5, 6),
        pointer(T::PointerDown, touch, 0, 160, 100),
        pointer(T::PointerUp, touch, 0, 160, 100),
    };
    for (const InputEvent& e : sent) ASSERT_TRUE(window.Post(e));
    // An unknown key name is refused. The size check below also shows that it left no event
    // behind.
    EXPECT_FALSE(window.Post(key(T::KeyDown, "no such key")));
    std::vector<InputEvent> got;
    window.PollEvents([&](const InputEvent& e) {
        // The window system may add focus and size events of its own at any moment, and they would
        // upset the count.
        if (e.type != T::FocusGained && e.type != T::FocusLost && e.type != T::Resized) got.push_back(e);
    });
    const std::vector<std::string> names = {"W", "W", "Space", "Escape"};
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, sent[i].type);
        // Keys are compared with the expected spelling, not with the name that was sent, and they
        // have no pointer fields to check.
        if (i < names.size()) {
            EXPECT_EQ(got[i].keyName, names[i]);
            continue;
        }
        EXPECT_EQ(got[i].pointerKind, sent[i].pointerKind);
        EXPECT_FLOAT_EQ(got[i].x, sent[i].x);
        EXPECT_FLOAT_EQ(got[i].y, sent[i].y);
        if (sent[i].pointerKind == mouse) {
            EXPECT_EQ(got[i].button, sent[i].button);
            EXPECT_FLOAT_EQ(got[i].dx, sent[i].dx);
            EXPECT_FLOAT_EQ(got[i].dy, sent[i].dy);
        } else {
            EXPECT_EQ(got[i].pointerId, 7);
        }
    }
}
