/*
 * Checks how Screen settles its size, orientation and full-screen flag. Screen is reached through
 * static calls, so the tests share its state and the fixture resets it around each one. Two tests
 * walk a table of cases, setting the size first, then the orientations, then reading back the
 * result. Another installs a handler in the window's place to see who decides the size after a
 * resolution request.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/app/Screen.h"

using engine::Screen;
using engine::ScreenOrientation;

namespace {
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};
}  // namespace

TEST_F(ScreenTest, OrientationFollowsShapeAndForcedOrientationTurnsTheSurface) {
    // A reset leaves 1280x720, wider than tall, and so a landscape.
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    struct Case {
        int width, height;
        ScreenOrientation force;
        int expectedWidth, expectedHeight;
        ScreenOrientation expected;
    };
    // Forcing an orientation across the shape swaps the sides: 720x1280 forced to LandscapeLeft
    // reads 1280x720. A square has no longer side to turn, so 800x800 forced to Portrait still
    // reports LandscapeLeft.
    const std::vector<Case> cases = {
        {720, 1280, ScreenOrientation::LandscapeLeft, 1280, 720, ScreenOrientation::LandscapeLeft},
        {1280, 720, ScreenOrientation::LandscapeRight, 1280, 720, ScreenOrientation::LandscapeRight},
        {1280, 720, ScreenOrientation::PortraitUpsideDown, 720, 1280, ScreenOrientation::PortraitUpsideDown},
        {800, 800, ScreenOrientation::Portrait, 800, 800, ScreenOrientation::LandscapeLeft},
    };
    for (const Case& c : cases) {
        // Without this the orientation forced by one case would carry over into the next.
        Screen::Reset();
        Screen::SetSize(c.width, c.height);
        Screen::SetOrientation(c.force);
        EXPECT_EQ(Screen::width(), c.expectedWidth);
        EXPECT_EQ(Screen::height(), c.expectedHeight);
        EXPECT_EQ(Screen::orientation(), c.expected);
    }
}

TEST_F(ScreenTest, ForcedOrientationGivesWayWhenTheSizeDisagrees) {
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    Screen::SetSize(600, 900);  // the player turned the window upright
    // 600 by 900 is taller than wide, so the forced LandscapeRight no longer fits and the shape
    // gives Portrait.
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_TRUE(Screen::IsPortrait(Screen::orientation()));
}

TEST_F(ScreenTest, ResolutionRequestsGoToTheWindowWhenOneIsThere) {
    std::vector<int> asked;
    Screen::SetResolutionHandler([&](int w, int h, bool full) {
        asked = {w, h, full ? 1 : 0};
        Screen::SetSize(w / 2, h / 2);  // the window reports what it really got
    });
    Screen::SetResolution(1000, 500, true);
    EXPECT_EQ(asked, (std::vector<int>{1000, 500, 1}));
    // The handler reported half of 1000 and said nothing about full screen, so neither value comes
    // straight from the request.
    EXPECT_EQ(Screen::width(), 500);
    EXPECT_FALSE(Screen::fullScreen());

    Screen::SetResolutionHandler(nullptr);
    // With no handler the request is applied directly, size and full-screen flag alike.
    Screen::SetResolution(640, 480, true);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_TRUE(Screen::fullScreen());
}

// What the device reports tells the two landscapes and the two portraits apart while it agrees
// with the shape; a forced orientation that agrees comes first, and the shape decides otherwise.
TEST_F(ScreenTest, TheDevicesOwnReportNamesTheWayItIsHeld) {
    struct Case {
        int width, height;
        std::optional<ScreenOrientation> device;
        std::optional<ScreenOrientation> forced;
        ScreenOrientation expected;
    };
    // A portrait report on a 1280x720 surface disagrees with the shape and is passed over, giving
    // LandscapeLeft. In the last case both landscapes fit and the forced one wins.
    const std::vector<Case> cases = {
        {720, 1280, ScreenOrientation::PortraitUpsideDown, std::nullopt,
         ScreenOrientation::PortraitUpsideDown},
        {1280, 720, ScreenOrientation::LandscapeRight, std::nullopt, ScreenOrientation::LandscapeRight},
        {1280, 720, ScreenOrientation::PortraitUpsideDown, std::nullopt, ScreenOrientation::LandscapeLeft},
        {720, 1280, std::nullopt, std::nullopt, ScreenOrientation::Portrait},
        {1280, 720, ScreenOrientation::LandscapeRight, ScreenOrientation::LandscapeLeft,
         ScreenOrientation::LandscapeLeft},
    };
    for (const Case& c : cases) {
        Screen::Reset();
        Screen::SetSize(c.width, c.height);
        if (c.forced) Screen::SetOrientation(*c.forced);
        Screen::SetDeviceOrientation(c.device);
        EXPECT_EQ(Screen::orientation(), c.expected) << c.width << "x" << c.height;
    }
}
