/*
 * Tests touch sticks, pads and buttons end to end: scripted pointers go in, frames are stepped,
 * and the results are read by control name from the touch kit. Positions are screen pixels with y
 * down, while axes have y up, so vertical signs flip between input and expectation. A stick
 * reports where its finger is, a pad how far its finger moved in that frame, and a button its held
 * state plus one-frame down and up edges. Events queued before a step belong to that step, and
 * `Next() + 1` aims at the one after it, so the number of steps must match the latest frame
 * scheduled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KitScene.h"
#include "engine/app/InputEvent.h"
#include "engine/core/ContentError.h"
#include "engine/core/PrefabLoader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasScaler.h"

using namespace engine;

namespace {

// The comparison has a tolerance because axes come from divisions; resting values are compared
// exactly elsewhere, as a release must restore a true zero.
void ExpectAxis(const Vector2& got, const Vector2& expected, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, expected.x, tol);
    EXPECT_NEAR(got.y, expected.y, tol);
}

class Controls : public kittest::KitScene {};

struct StickCase {
    // Finger offset from the base's centre in screen pixels (y down).
    Vector2 offset;
    Vector2 axis;
};

TEST_F(Controls, JoystickAxisIsTheKnobOffsetOverTheRadiusClampedToTheUnitCircle) {
    // Area 400 x 400 at the lower left, base 200 wide: radius 100, centre (200, 520).
    TouchJoystick* stick = Joystick("moveJoystick", 0, 320, 400, 400, 200);
    const Vector2 centre(200, 520);
    // An offset of (30, 40) over radius 100 gives (0.3, -0.4). (100, 100) is 141 pixels long, so
    // it is cut back to length 1 with its direction kept, giving 0.7071 on both axes.
    const std::vector<StickCase> cases = {
        {{0, 0}, {0, 0}},
        {{50, 0}, {0.5f, 0}},
        {{0, -50}, {0, 0.5f}},
        {{-100, 0}, {-1, 0}},
        {{30, 40}, {0.3f, -0.4f}},
        {{300, 0}, {1, 0}},
        {{100, 100}, {0.7071f, -0.7071f}},
        {{-60, -80}, {-0.6f, 0.8f}},
        {{0, 400}, {0, -1}},
    };
    for (const StickCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        script->PointerDown(1, centre);
        // The press falls in the first of the two steps and the move in the second, so the stick
        // is already held when the finger travels.
        script->PointerMoveAt(Next() + 1, 1, centre + c.offset);
        Step(2);
        ExpectAxis(kit->GetAxis("moveJoystick"), c.axis);
        // The knob moves in canvas units, 100 times the axis, so the tolerance is 100 times wider
        // too.
        ExpectAxis(stick->knob->anchoredPosition, c.axis * 100.f, 1e-2f);
        script->PointerUp(1, centre + c.offset);
        Step();
        EXPECT_EQ(kit->GetAxis("moveJoystick"), Vector2(0, 0));
        EXPECT_EQ(stick->knob->anchoredPosition, Vector2(0, 0));
    }
}

TEST_F(Controls, FixedOriginDeflectsAtOnceWhereTheFingerLands) {
    Joystick("moveJoystick", 0, 320, 400, 400, 200);
    // The finger lands 50 pixels right of the centre and never moves, so the 0.5 comes from the
    // press alone.
    script->PointerDown(1, {250, 520});
    Step();
    ExpectAxis(kit->GetAxis("moveJoystick"), {0.5f, 0});
}

TEST_F(Controls, DynamicOriginMovesTheBaseUnderTheFingerAndBack) {
    TouchJoystick* stick = Joystick("moveJoystick", 0, 0, 640, 720, 200, true);
    // Kept to check that the release puts the base back exactly.
    const Vector2 rest = stick->base->anchoredPosition;
    script->PointerDown(1, {100, 600});
    Step();
    // The base has jumped under the finger, so the offset is zero although the finger landed far
    // from the resting centre.
    EXPECT_EQ(kit->GetAxis("moveJoystick"), Vector2(0, 0));
    UiRect ring = stick->base->GetScreenRect();
    EXPECT_NEAR(ring.x + ring.width / 2, 100, 1e-3f);
    EXPECT_NEAR(ring.y + ring.height / 2, 600, 1e-3f);
    script->PointerMove(1, {150, 600});
    Step();
    ExpectAxis(kit->GetAxis("moveJoystick"), {0.5f, 0});
    script->PointerUp(1, {150, 600});
    Step();
    EXPECT_EQ(stick->base->anchoredPosition, rest);
    EXPECT_EQ(kit->GetAxis("moveJoystick"), Vector2(0, 0));
}

TEST_F(Controls, ScaledControlsKeepTheirFeel) {
    // The layout customisation scales a control; the canvas scaler scales everything.
    TouchJoystick* stick = Joystick("moveJoystick", 0, 320, 400, 400, 200);
    stick->transform().SetLocalScale({1.5f, 1.5f, 1});
    // The centre is read back from the screen because the area scales about its top-left corner,
    // which moves the centre from (200, 520) to (300, 620).
    UiRect ring = stick->base->GetScreenRect();
    Vector2 centre(ring.x + ring.width / 2, ring.y + ring.height / 2);
    script->PointerDown(1, centre);
    // The radius on screen is now 150 pixels, so 75 pixels are half a deflection.
    script->PointerMoveAt(Next() + 1, 1, centre + Vector2(75, 0));
    Step(2);
    ExpectAxis(kit->GetAxis("moveJoystick"), {0.5f, 0});
    script->PointerUp(1, centre + Vector2(75, 0));
    Step();

    canvas->AddComponent<CanvasScaler>()->scaleFactor = 2;
    Pad("rotatePad", 320, 0, 320, 360, 20);  // canvas units: the right half of the screen
    script->PointerDown(2, {900, 300});
    // At canvas scale 2, 20 screen pixels are 10 canvas units, and 10 over the sensitivity of 20
    // gives 0.5.
    script->PointerMoveAt(Next() + 1, 2, {920, 300});
    Step(2);
    ExpectAxis(kit->GetAxis("rotatePad"), {0.5f, 0});
}

TEST_F(Controls, PadAxisIsTheFingersMotionOfEachFrame) {
    Pad("rotatePad", 640, 0, 640, 720, 20);
    struct Move {
        std::vector<Vector2> points;  // moves since the last frame
        Vector2 axis;
    };
    // Each axis is the motion since the last frame divided by 20. Moves within one frame add up:
    // 910 to 915 to 925 is 15 pixels, or 0.75. The last row moves 20 left and 40 down; the
    // downward part would be -2 and is limited to -1 on its own axis, not to the unit circle.
    // Empty rows show that a resting finger reads zero.
    const std::vector<Move> moves = {
        {{}, {0, 0}},
        {{{910, 300}}, {0.5f, 0}},
        {{}, {0, 0}},
        {{{915, 300}, {925, 300}}, {0.75f, 0}},
        {{{925, 290}}, {0, 0.5f}},
        {{{905, 330}}, {-1, -1}},
    };
    script->PointerDown(4, {900, 300});
    for (size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE(i);
        // All points of a row go in before the single step, so they count as one frame's motion.
        for (const Vector2& p : moves[i].points) script->PointerMove(4, p);
        Step();
        ExpectAxis(kit->GetAxis("rotatePad"), moves[i].axis);
    }
}

TEST_F(Controls, PadTakesItsNextFingerWithoutAJump) {
    TouchPad* pad = Pad("rotatePad", 640, 0, 640, 720, 20);
    script->PointerDown(1, {700, 100});
    script->PointerDown(2, {1000, 500});
    Step();
    EXPECT_EQ(pad->fingerCount(), 2);
    script->PointerMove(2, {1010, 500});
    Step();
    EXPECT_EQ(kit->GetAxis("rotatePad"), Vector2(0, 0)) << "only the first finger drives";
    // The pad hands over to the second finger. Measuring from the first finger's last place would
    // give a large jump here, so this frame must read zero.
    script->PointerUp(1, {700, 100});
    Step();
    EXPECT_EQ(kit->GetAxis("rotatePad"), Vector2(0, 0));
    // Measured from the second finger's own last position, 1010, so 10 pixels give 0.5.
    script->PointerMove(2, {1020, 500});
    Step();
    ExpectAxis(kit->GetAxis("rotatePad"), {0.5f, 0});
}

TEST_F(Controls, ButtonLatchesFingerTapsAcrossFrames) {
    TouchButton* fire = Button("Fire", 1100, 500, 120, 120);
    script->PointerDown(1, {1160, 560});
    Step();
    EXPECT_TRUE(kit->GetButtonDown("Fire"));
    EXPECT_TRUE(fire->isPressed());
    Step();
    EXPECT_TRUE(kit->GetButton("Fire"));
    // The down edge lasts a single frame while the button stays held.
    EXPECT_FALSE(kit->GetButtonDown("Fire"));
    script->PointerUp(1, {1160, 560});
    Step();
    EXPECT_TRUE(kit->GetButtonUp("Fire"));
    EXPECT_FALSE(kit->GetButton("Fire"));

    // Down and up before the next frame starts: still one frame down, the next one up.
    script->PointerDown(2, {1160, 560});
    // By the time the frame runs the finger is already up, so reading only the final state would
    // lose the tap; the release is reported one frame late instead.
    script->PointerUp(2, {1160, 560});
    Step();
    EXPECT_TRUE(kit->GetButtonDown("Fire"));
    EXPECT_TRUE(kit->GetButton("Fire"));
    Step();
    EXPECT_TRUE(kit->GetButtonUp("Fire"));
}

TEST_F(Controls, SwipeInAndSwipeOutOfAButton) {
    struct Case {
        const char* what;
        bool swipeIn, swipeOut;
        bool heldAfterSlidingOn;
        bool heldAfterSlidingOff;
    };
    // In these rows the finger is pressed outside the button and then slides on and off it.
    // swipeIn decides whether sliding on takes hold, and swipeOut whether the hold outlasts
    // sliding off.
    const std::vector<Case> cases = {
        {"plain button", false, true, false, false},
        {"swipe-in takes a finger sliding on", true, true, true, true},
        {"without swipe-out a finger sliding off lets go", true, false, true, false},
    };
    TouchButton* jump = Button("Jump", 1000, 400, 100, 100);
    int finger = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jump->swipeIn = c.swipeIn;
        jump->swipeOut = c.swipeOut;
        // A new pointer id for each row keeps its finger distinct from the previous one.
        ++finger;
        script->PointerDown(finger, {800, 450});
        // The button spans x 1000 to 1100, so 1050 is on it, while 800 and 1200 are outside.
        script->PointerMoveAt(Next() + 1, finger, {1050, 450});
        Step(2);
        EXPECT_EQ(kit->GetButton("Jump"), c.heldAfterSlidingOn);
        script->PointerMove(finger, {1200, 450});
        Step();
        EXPECT_EQ(kit->GetButton("Jump"), c.heldAfterSlidingOff);
        script->PointerUp(finger, {1200, 450});
        Step();
        EXPECT_FALSE(kit->GetButton("Jump"));
    }

    // A finger pressed on the button: it slides off and keeps holding (swipe-out on).
    jump->swipeIn = false;
    jump->swipeOut = true;
    script->PointerDown(30, {1050, 450});
    script->PointerMoveAt(Next() + 1, 30, {1200, 450});
    Step(2);
    // swipeIn is off here, yet the button is held: that option concerns fingers sliding on, not
    // presses that begin on the button.
    EXPECT_TRUE(kit->GetButton("Jump"));
    script->PointerUp(30, {1200, 450});
    Step();
    EXPECT_TRUE(kit->GetButtonUp("Jump"));
}

TEST_F(Controls, AFingerThatSlidOnLetsGoWhenItRisesEvenWhenItsReleaseGoesElsewhere) {
    TouchButton* fire = Button("Fire", 1000, 400, 100, 100);
    fire->swipeIn = true;
    for (int pointer : {3, UiEventSystem::kMousePointerId}) {
        SCOPED_TRACE(pointer);
        // The press lands beside the button, so the button is not the pressed target and has to
        // learn of the release in another way. The loop covers a touch id and the mouse id.
        script->PointerDown(pointer, {800, 450});
        script->PointerMoveAt(Next() + 1, pointer, {1050, 450});
        Step(2);
        ASSERT_TRUE(kit->GetButton("Fire"));
        script->PointerUp(pointer, {1050, 450});
        Step();
        EXPECT_TRUE(kit->GetButtonUp("Fire"));
        EXPECT_EQ(fire->fingerCount(), 0);
    }
}

TEST_F(Controls, PadSwipeInTakesAFingerFromAButtonButNotFromTheStick) {
    TouchPad* pad = Pad("rotatePad", 640, 0, 640, 720, 20);
    // Created after the pad, so a press where the two overlap reaches the button and not the pad.
    Button("Fire", 1100, 560, 120, 120);  // drawn over the pad
    Joystick("moveJoystick", 0, 320, 400, 400, 200);

    struct Case {
        bool swipeIn;
        Vector2 axisAfterMove;
    };
    for (const Case& c : std::vector<Case>{{false, {0, 0}}, {true, {-0.5f, 0}}}) {
        SCOPED_TRACE(c.swipeIn);
        // Set by name through the kit; the check that follows confirms that it reached the
        // control.
        kit->SetSwipeIn("rotatePad", c.swipeIn);
        EXPECT_EQ(pad->swipeIn, c.swipeIn);
        // The fire finger slides up onto the look area, then moves left.
        script->PointerDown(1, {1160, 620});
        // The first move only brings the finger over the pad, which may take it from there; the
        // second one, 10 pixels left, is the motion measured as -0.5.
        script->PointerMoveAt(Next() + 1, 1, {1160, 400});
        script->PointerMoveAt(Next() + 2, 1, {1150, 400});
        Step(3);
        ExpectAxis(kit->GetAxis("rotatePad"), c.axisAfterMove);
        // The pad shares the finger and does not take it away from the button.
        EXPECT_TRUE(kit->GetButton("Fire")) << "the fire finger still holds fire";
        script->PointerUp(1, {1150, 400});
        Step();
    }

    // A finger driving the stick that wanders onto the pad keeps driving the stick only.
    script->PointerDown(2, {200, 520});
    // Swipe-in is still on from the last row, so it is the stick's hold on the finger that keeps
    // the pad out. At 500 pixels from the centre the stick is at its limit of 1.
    script->PointerMoveAt(Next() + 1, 2, {700, 520});
    script->PointerMoveAt(Next() + 2, 2, {720, 520});
    Step(3);
    EXPECT_EQ(pad->fingerCount(), 0);
    EXPECT_EQ(kit->GetAxis("rotatePad"), Vector2(0, 0));
    ExpectAxis(kit->GetAxis("moveJoystick"), {1, 0});
}

TEST_F(Controls, PadWithoutSwipeOutLetsGoOfAFingerThatLeaves) {
    TouchPad* pad = Pad("rotatePad", 640, 0, 640, 720, 20);
    kit->SetSwipeOut("rotatePad", false);
    script->PointerDown(1, {700, 300});
    // The pad begins at x 640: the finger leaves in the second frame, returns in the third and
    // moves over the pad in the fourth, where a renewed hold would read 1.
    script->PointerMoveAt(Next() + 1, 1, {600, 300});
    script->PointerMoveAt(Next() + 2, 1, {700, 300});
    script->PointerMoveAt(Next() + 3, 1, {720, 300});
    Step(4);
    EXPECT_EQ(pad->fingerCount(), 0);
    EXPECT_EQ(kit->GetAxis("rotatePad"), Vector2(0, 0)) << "coming back does not pick it up again";

    kit->SetSwipeOut("rotatePad", true);
    // Finger 1 was never lifted, but the pad has let go of it, so finger 2 becomes the driving
    // one.
    script->PointerDown(2, {700, 300});
    script->PointerMoveAt(Next() + 1, 2, {600, 300});
    // With swipe-out on, motion outside the area still counts: 600 to 590 gives -0.5.
    script->PointerMoveAt(Next() + 2, 2, {590, 300});
    Step(3);
    ExpectAxis(kit->GetAxis("rotatePad"), {-0.5f, 0});
}

TEST_F(Controls, OptionsSetBeforeAControlExistsApplyWhenItAppears) {
    // No control has this name yet, so the kit must remember the options and hand them over when
    // the button registers.
    kit->SetSwipeIn("Crouch", true);
    kit->SetSwipeOut("Crouch", false);
    TouchButton* crouch = Button("Crouch", 0, 0, 50, 50);
    EXPECT_TRUE(crouch->swipeIn);
    EXPECT_FALSE(crouch->swipeOut);
    EXPECT_EQ(kit->FindControl<TouchButton>("Crouch"), crouch);
    // A look-up needs both the name and the type to match.
    EXPECT_EQ(kit->FindControl<TouchPad>("Crouch"), nullptr);
}

TEST_F(Controls, MovingLookingAndFiringWithThreeFingersAtOnce) {
    Pad("rotatePad", 640, 0, 640, 720, 20);
    TouchButton* fire = Button("Fire", 1100, 560, 120, 120);
    Joystick("moveJoystick", 0, 320, 400, 400, 200);

    script->PointerDown(1, {200, 520});   // stick
    script->PointerDown(2, {1160, 620});  // fire
    script->PointerDown(3, {900, 200});   // look
    script->PointerMoveAt(Next() + 1, 1, {200, 440});
    script->PointerMoveAt(Next() + 1, 3, {910, 200});
    Step(2);
    ExpectAxis(kit->GetAxis("moveJoystick"), {0, 0.8f});
    ExpectAxis(kit->GetAxis("rotatePad"), {0.5f, 0});
    EXPECT_TRUE(kit->GetButton("Fire"));
    // Exactly one finger: the other two, pressed in the same frame, have not been counted on this
    // button.
    EXPECT_EQ(fire->fingerCount(), 1);

    script->PointerUp(2, {1160, 620});
    script->PointerMove(3, {900, 200});
    Step();
    EXPECT_TRUE(kit->GetButtonUp("Fire"));
    // The stick finger did not move in this frame, yet its axis stays at 0.8, because a stick
    // reads position while a pad reads motion.
    ExpectAxis(kit->GetAxis("moveJoystick"), {0, 0.8f});
    ExpectAxis(kit->GetAxis("rotatePad"), {-0.5f, 0});
}

TEST_F(Controls, AnInactiveControlReadsZeroAndLetsTouchesThroughToWhatLiesBelow) {
    TouchPad* pad = Pad("rotatePad", 0, 0, 1280, 720, 20);  // the whole screen, under the stick
    TouchJoystick* stick = Joystick("moveJoystick", 0, 320, 400, 400, 200);
    script->PointerDown(1, {200, 520});
    script->PointerMoveAt(Next() + 1, 1, {250, 520});
    Step(2);
    ExpectAxis(kit->GetAxis("moveJoystick"), {0.5f, 0});

    // Done while finger 1 still holds the stick, so switching off must also drop the finger and
    // recentre the knob.
    kit->SetControlActive("moveJoystick", false);
    Step();
    EXPECT_EQ(kit->GetAxis("moveJoystick"), Vector2(0, 0));
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->knob->anchoredPosition, Vector2(0, 0));
    script->PointerUp(1, {250, 520});
    // One frame later than the release of finger 1, so the pad sees a fresh touch; the move
    // follows in the third frame.
    script->PointerDownAt(Next() + 1, 2, {200, 520});
    script->PointerMoveAt(Next() + 2, 2, {210, 520});
    Step(3);
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(pad->fingerCount(), 1) << "the touch went to the pad below";
    ExpectAxis(kit->GetAxis("rotatePad"), {0.5f, 0});
    script->PointerUp(2, {210, 520});

    kit->SetControlActive("moveJoystick", true);
    script->PointerDownAt(Next() + 1, 3, {250, 520});
    Step(2);
    // Taps work again after the control returns, and the fixed origin gives 0.5 straight from the
    // landing point.
    EXPECT_TRUE(stick->held());
    ExpectAxis(kit->GetAxis("moveJoystick"), {0.5f, 0});
}

TEST_F(Controls, AnInactiveControlFadesToItsInactiveAlphaAndComesBackAsItWas) {
    struct Case {
        float inactiveAlpha;
        // The factor applied to the alpha each graphic already had: a ring at 0.5 with factor 0.25
        // ends at 0.125.
        float faded;
    };
    for (Case c : {Case{1, 1}, Case{0.25f, 0.25f}, Case{0, 0}}) {
        SCOPED_TRACE(c.inactiveAlpha);
        TouchJoystick* stick = Joystick("moveJoystick", 0, 320, 400, 400, 200);
        stick->inactiveAlpha = c.inactiveAlpha;
        Graphic* ring = stick->base->gameObject().GetComponent<Graphic>();
        // A graphic already dimmed by something else keeps that on top.
        ring->SetRendererAlpha(0.5f);
        kit->SetControlActive("moveJoystick", false);
        Step();
        EXPECT_FLOAT_EQ(ring->rendererAlpha(), 0.5f * c.faded);
        EXPECT_FLOAT_EQ(stick->knob->gameObject().GetComponent<Graphic>()->rendererAlpha(), c.faded);
        kit->SetControlActive("moveJoystick", true);
        Step();
        // Back to 0.5 and not 1. In the row with alpha 0 the faded value is 0, so the earlier
        // alpha cannot be recovered from it by division.
        EXPECT_FLOAT_EQ(ring->rendererAlpha(), 0.5f);
        EXPECT_FLOAT_EQ(stick->knob->gameObject().GetComponent<Graphic>()->rendererAlpha(), 1);
        // The next row creates a stick with the same name, so this one has to be gone first; the
        // step lets the destruction finish.
        world.Destroy(&stick->gameObject());
        Step();
    }
}

TEST_F(Controls, AKeyAndAnOnScreenButtonHoldTheSameButtonTogether) {
    // The test relies on these bindings tying the R key to "Reload".
    kit->LoadBindings("input/bindings");
    Button("Reload", 1000, 100, 100, 100);
    InputEvent key;
    key.type = InputEvent::Type::KeyDown;
    key.keyName = "R";
    kit->HandleEvent(key);
    Step();
    EXPECT_TRUE(kit->GetButtonDown("Reload"));
    script->PointerDown(1, {1050, 150});
    Step();
    // The key rises while the finger is down, so there must be no up edge until the last holder
    // lets go.
    key.type = InputEvent::Type::KeyUp;
    kit->HandleEvent(key);
    Step();
    EXPECT_TRUE(kit->GetButton("Reload")) << "the finger still holds it";
    EXPECT_FALSE(kit->GetButtonUp("Reload"));
    script->PointerUp(1, {1050, 150});
    Step();
    EXPECT_TRUE(kit->GetButtonUp("Reload"));
}

TEST_F(Controls, OnScreenControlsIgnoreTheMouseWhileItIsCapturedForLooking) {
    Button("Fire", 1000, 100, 100, 100);
    kit->SetMouseLookEnabled(true);
    // With mouse look on and the pointer captured, the mouse steers the view, so its press must
    // not reach the button.
    kit->SetPointerCaptured(true);
    script->PointerDown(UiEventSystem::kMousePointerId, {1050, 150});
    Step();
    EXPECT_FALSE(kit->GetButton("Fire"));
    script->PointerUp(UiEventSystem::kMousePointerId, {1050, 150});
    kit->SetPointerCaptured(false);
    // Delayed by a frame so that the earlier release is processed before the same pointer presses
    // again.
    script->PointerDownAt(Next() + 1, UiEventSystem::kMousePointerId, {1050, 150});
    Step(2);
    EXPECT_TRUE(kit->GetButton("Fire")) << "released, the mouse is a finger again";
}

TEST_F(Controls, ADisabledControlLetsGoOfItsButton) {
    TouchButton* fire = Button("Fire", 1000, 100, 100, 100);
    script->PointerDown(1, {1050, 150});
    Step();
    ASSERT_TRUE(kit->GetButton("Fire"));
    // The finger is still down, so the up edge comes from the deactivation, and a deactivated
    // object is no longer found by name.
    fire->gameObject().SetActive(false);
    Step();
    EXPECT_TRUE(kit->GetButtonUp("Fire"));
    EXPECT_EQ(kit->FindControl<TouchButton>("Fire"), nullptr);
}

// A small HUD as prefab content. "Look" covers the right half and comes before "Fire", which
// therefore lies on top of it. The images of the two touch areas have alpha 0 but still receive
// touches. The stick names its base and knob by paths from the prefab's root, and sets a radius of
// 50 although its base is 200 wide.
const char* kHud = R"({
  "name": "Controls",
  "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
  "children": [
    { "name": "Look",
      "components": [
        { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [1, 1, 1, 0] },
        { "type": "TouchPad", "controlName": "rotatePad", "layoutId": 2, "sensitivity": 10, "swipeIn": true } ] },
    { "name": "Move",
      "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [0, 0], "sizeDelta": [400, 400] },
        { "type": "Image", "color": [1, 1, 1, 0] },
        { "type": "TouchJoystick", "controlName": "moveJoystick", "layoutId": 1, "base": "Move/Base",
          "knob": "Move/Base/Knob", "radius": 50 } ],
      "children": [
        { "name": "Base",
          "components": [ { "type": "RectTransform", "sizeDelta": [200, 200] }, { "type": "Image" } ],
          "children": [
            { "name": "Knob", "components": [ { "type": "RectTransform", "sizeDelta": [60, 60] }, { "type": "Image" } ] } ] } ] },
    { "name": "Fire",
      "components": [
        { "type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
          "anchoredPosition": [-20, 20], "sizeDelta": [120, 120] },
        { "type": "Image" },
        { "type": "TouchButton", "controlName": "Fire", "layoutId": 3, "pressedTint": [0.5, 0.5, 0.5, 1] } ] }
  ]
})";

TEST_F(Controls, ControlsComeFromContentWithTheirNamesAndLayoutIds) {
    GameObject* hud = PrefabLoader::Instantiate(Resources::ParseJson(kHud, "hud"), "hud", world.ActiveScene(),
                                                &canvas->transform(), nullptr, nullptr);
    ASSERT_NE(hud, nullptr);
    auto* pad = kit->FindControl<TouchPad>("rotatePad");
    auto* stick = kit->FindControl<TouchJoystick>("moveJoystick");
    auto* fire = kit->FindControl<TouchButton>("Fire");
    // Asserted together because the lines below follow all three pointers.
    ASSERT_TRUE(pad && stick && fire);
    EXPECT_EQ(stick->layoutId, 1);
    EXPECT_EQ(pad->layoutId, 2);
    EXPECT_EQ(fire->layoutId, 3);
    EXPECT_TRUE(pad->swipeIn);
    // The path from the content has to resolve to the knob of this very instance.
    EXPECT_EQ(stick->knob.Get(),
              hud->transform().Find("Move/Base/Knob")->gameObject().GetComponent<RectTransform>());

    // Stick centre at (200, 520) on screen, radius 50; fire button at the lower right.
    script->PointerDown(1, {200, 520});
    script->PointerDown(2, {1200, 640});
    // 25 pixels up over the radius of 50 gives 0.5; half the base's width would have given 0.25.
    script->PointerMoveAt(Next() + 1, 1, {200, 495});
    Step(2);
    ExpectAxis(kit->GetAxis("moveJoystick"), {0, 0.5f});
    EXPECT_TRUE(kit->GetButton("Fire"));
    EXPECT_EQ(fire->gameObject().GetComponent<Image>()->tint(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The button covers y 580 to 700, so at 500 the finger is on the pad, which takes it in this
    // frame. The next 4 pixels up, over a sensitivity of 10, give 0.4.
    script->PointerMove(2, {1200, 500});
    Step();
    script->PointerMove(2, {1200, 496});
    Step();
    SCOPED_TRACE("the fire finger slid onto the swipe-in pad");
    ExpectAxis(kit->GetAxis("rotatePad"), {0, 0.4f});
}

TEST_F(Controls, BrokenControlContentIsRefused) {
    struct Case {
        const char* component;
        // Text the error must contain, so that whoever edits the content learns which key is
        // wrong.
        const char* mentions;
    };
    // One row each for a missing required key, a value out of range and an unknown key.
    const std::vector<Case> cases = {
        {R"({ "type": "TouchButton" })", "controlName"},
        {R"({ "type": "TouchPad", "controlName": "rotatePad", "sensitivity": 0 })", "sensitivity"},
        {R"({ "type": "TouchJoystick", "controlName": "moveJoystick", "radious": 3 })", "radious"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        std::string tmpl = std::string(R"({ "name": "Bad", "components": [ { "type": "RectTransform" }, )") +
                           c.component + "] }";
        try {
            PrefabLoader::Instantiate(Resources::ParseJson(tmpl, "bad"), "bad", world.ActiveScene(),
                                      &canvas->transform(), nullptr, nullptr);
            // Reached only if nothing was thrown; without it, accepted content would pass
            // unnoticed. An exception of another type is not caught here and fails the test as
            // well.
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
