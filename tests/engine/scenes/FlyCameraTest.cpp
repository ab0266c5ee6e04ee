/*
 * Drives a FlyCamera through a headless application by sending it input events and running frames,
 * then reads its transform. Key and pointer state lasts from one event to the next, so a test must
 * send the release, or a loss of focus, to end what it began. Distances follow from counting
 * frames at 60 per second.
 */
#include <gtest/gtest.h>

#include "engine/app/Application.h"
#include "engine/app/InputEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/scenes/FlyCamera.h"

using namespace engine;

namespace {

constexpr int kW = 26, kD = 7, kE = 8, kShift = 225;

class FlyCameraTest : public ::testing::Test {
protected:
    // The camera starts 2 m up with no rotation, so forward is +z and the tests can read distance
    // flown from a single coordinate.
    FlyCameraTest() : app(Options()) {
        GameObject* obj = app.world().ActiveScene().CreateGameObject("Camera");
        obj->transform().SetPosition({0, 2, 0});
        fly = obj->AddComponent<FlyCamera>();
        fly->speed = 6;
    }
    // Static because it runs in the initializer list, before the members exist.
    static AppOptions Options() {
        AppOptions o;
        o.headless = true;
        o.fps = 60;
        return o;
    }
    void Key(int scancode, bool down) {
        InputEvent e;
        e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        e.scancode = scancode;
        app.DispatchEvent(e);
    }
    void Mouse(InputEvent::Type type, float dx = 0, float dy = 0) {
        InputEvent e;
        e.type = type;
        e.button = 1;
        e.dx = dx, e.dy = dy;
        app.DispatchEvent(e);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.RunFrame();
    }
    Vector3 Position() const { return fly->transform().GetPosition(); }

    Application app;
    FlyCamera* fly = nullptr;
};

}  // namespace

TEST_F(FlyCameraTest, HeldKeysMoveAlongTheViewAtItsSpeed) {
    Key(kW, true);
    Frames(30);
    EXPECT_NEAR(Position().z, 3, 0.01f) << "half a second at 6 m/s";
    Key(kW, false);
    Frames(10);
    EXPECT_NEAR(Position().z, 3, 0.01f) << "released keys stop it";

    Key(kD, true);
    Key(kE, true);
    Key(kShift, true);
    Frames(15);
    Vector3 p = Position();
    // Fifteen frames are 0.25 s, and shift multiplies the speed by 4, giving 6 m in all. Moving
    // right and up at once does not go faster: the 6 m are split as 6 / sqrt(2), about 4.24, on
    // each axis.
    float diagonal = 6 * 4 * 0.25f / std::sqrt(2.f);
    EXPECT_NEAR(p.x, diagonal, 0.01f);
    EXPECT_NEAR(p.y, 2 + diagonal, 0.01f);

    // No key-up is sent for the three held keys, so the loss of focus alone must stop the motion.
    // The positions are compared exactly because even a slight drift would mean a key still counts
    // as held.
    InputEvent lost;
    lost.type = InputEvent::Type::FocusLost;
    app.DispatchEvent(lost);
    Frames(5);
    EXPECT_EQ(Position(), p) << "keys held while the window lost focus are let go";
}

TEST_F(FlyCameraTest, TheMouseTurnsTheViewOnlyWithAButtonHeld) {
    Mouse(InputEvent::Type::PointerMove, 100, 0);
    EXPECT_NEAR(fly->transform().GetEulerAngles().y, 0, 1e-3f) << "hovering does not turn";

    Mouse(InputEvent::Type::PointerDown);
    Mouse(InputEvent::Type::PointerMove, 450, 0);
    Vector3 forward = fly->transform().Forward();
    EXPECT_NEAR(forward.x, 1, 1e-3f) << "450 pixels at 0.2 degrees a pixel: a right turn";
    // 1000 pixels would be 200 degrees, enough to turn the view upside down if the pitch were not
    // limited.
    Mouse(InputEvent::Type::PointerMove, 0, 1000);
    EXPECT_LT(fly->transform().Forward().y, -0.99f) << "looking down, never past straight down";
    EXPECT_GT(fly->transform().Up().y, 0) << "the view does not flip over";
    Mouse(InputEvent::Type::PointerUp);

    Key(kW, true);
    Frames(60);
    // One second at 6 m/s straight down from 2 m ends at -4. The wide tolerance leaves room for a
    // pitch limit just short of vertical.
    EXPECT_NEAR(Position().y, 2 - 6, 0.2f) << "it flies where it looks";
}

// The press arrives while the camera is disabled and no second one follows, so enabling it again
// must not pick up the key as held.
TEST_F(FlyCameraTest, ADisabledCameraStopsListening) {
    fly->SetEnabled(false);
    Key(kW, true);
    fly->SetEnabled(true);
    Frames(30);
    EXPECT_NEAR(Position().z, 0, 1e-4f);
}
