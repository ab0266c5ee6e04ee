#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_hud/ControlsMatch.h"
#include "tools/autoplay/FingerTarget.h"

namespace {

using Kind = FingerTarget::Kind;

class FingerTargetTest : public controls_test::ControlsMatch {};

// What a desktop player does for a finger on each of the game's on-screen controls, as the
// shipped bindings say: the stick is W A S D, the pad is mouse look, Fire and Zoom are mouse
// buttons, the action buttons are their keys, and what nothing binds is a click.
TEST_F(FingerTargetTest, EachOnScreenControlBecomesTheDesktopInputBoundToIt) {
    Build(1, 1);
    struct Case {
        const char* object;
        Kind kind;
        int mouseButton;
        const char* key;
    };
    const std::vector<Case> cases = {
        {"moveJoystick", Kind::Stick, 0, ""}, {"rotatePad", Kind::Look, 0, ""},
        {"Fire", Kind::MouseButton, 1, ""},   {"Zoom", Kind::MouseButton, 3, ""},
        {"Reload", Kind::Key, 0, "r"},        {"Jump", Kind::Key, 0, "space"},
        {"Crouch", Kind::Key, 0, "c"},        {"Button_Grenade", Kind::Key, 0, "g"},
        {"Button_MedKit", Kind::Key, 0, "h"}, {"FireLeft", Kind::Panel, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        engine::GameObject* control = Child(c.object);
        ASSERT_NE(control, nullptr);
        const FingerTarget t = FingerTarget::At(*kit, Centre(control));
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.control.Get(), control);
        EXPECT_EQ(t.mouseButton, c.mouseButton);
        EXPECT_EQ(t.key, c.key);
        EXPECT_TRUE(t.onUi);
    }
    // Above the stick's half lies bare screen: a click there is not on any control.
    const FingerTarget bare = FingerTarget::At(*kit, {100, 20});
    EXPECT_EQ(bare.kind, Kind::Panel);
    EXPECT_FALSE(bare.onUi);
    EXPECT_EQ(bare.control.Get(), nullptr);
}

}  // namespace
