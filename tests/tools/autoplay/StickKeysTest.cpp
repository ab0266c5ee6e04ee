/*
 * Checks that a stick's two axis values turn into the held keys of the matching eighth of the
 * circle, through a table of pushes and the keys expected for each.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tools/autoplay/StickKeys.h"

namespace {

// A stick push becomes the keys a keyboard player would hold: eight directions, nothing for a
// thumb resting near the centre.
TEST(StickKeys, APushBecomesTheKeysOfItsDirection) {
    struct Case {
        const char* what;
        engine::Vector2 axes;
        StickKeys keys;
    };
    // The threshold applies to the length of the push, not to either axis: (0.25, 0.25) is 0.35
    // long and presses two keys, while (0.1, 0.25) is 0.27 long and presses none. Past it the
    // angle decides, so (0.3, 0.95), 17.5 degrees off, stays plain forward.
    constexpr float kThreshold = 0.3f;
    const std::vector<Case> cases = {
        {"centre", {0, 0}, {}},
        {"inside the threshold", {0.1f, 0.25f}, {}},
        {"forward", {0, 1}, {.forward = true}},
        {"back", {0, -1}, {.back = true}},
        {"right", {1, 0}, {.right = true}},
        {"left", {-1, 0}, {.left = true}},
        {"pushed beyond the ring", {0, 1.1f}, {.forward = true}},
        {"a little right of ahead", {0.3f, 0.95f}, {.forward = true}},
        {"past 22.5 degrees", {0.45f, 0.89f}, {.forward = true, .right = true}},
        {"diagonal back left", {-0.7f, -0.7f}, {.back = true, .left = true}},
        {"a short diagonal past the threshold", {0.25f, 0.25f}, {.forward = true, .right = true}},
        {"mostly left, a little back", {-0.95f, -0.2f}, {.left = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StickKeys k = StickKeys::FromAxes(c.axes, kThreshold);
        EXPECT_EQ(k.forward, c.keys.forward);
        EXPECT_EQ(k.back, c.keys.back);
        EXPECT_EQ(k.left, c.keys.left);
        EXPECT_EQ(k.right, c.keys.right);
    }
}

}  // namespace
