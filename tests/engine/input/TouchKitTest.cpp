/*
 * Checks how TouchKit turns input from many sources into the one state readers see in a frame.
 * Presses and axis values from scripts, code, keys, mouse and gamepads are gathered, and a Step
 * latches them into held, down, up and axis values, so tests feed input first, then step, then
 * read. One fixture supplies the scene with a kit and a script, and a second built on it loads the
 * bindings and sends window events to the kit. The bindings parser is tested on plain JSON without
 * frames, and the last test runs the whole route through an Application.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KitScene.h"
#include "engine/app/AppOptions.h"
#include "engine/app/Application.h"
#include "engine/app/InputEvent.h"
#include "engine/core/ContentError.h"
#include "engine/input/TouchKitSetup.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// One frame of a button as readers see it: '-' up, 'D' went down (held), 'H' held, 'U' went up;
// 'X' (down and up in one frame) and '?' (an edge that disagrees with held) must never show.
char Frame(TouchKit& kit, const std::string& name) {
    // The edges are tested before the plain held state, so the letter of a frame names the edge if
    // there is one.
    bool held = kit.GetButton(name), down = kit.GetButtonDown(name), up = kit.GetButtonUp(name);
    if (down && up) return 'X';
    if (down) return held ? 'D' : '?';
    if (up) return held ? '?' : 'U';
    return held ? 'H' : '-';
}

InputEvent Key(InputEvent::Type type, const std::string& name) {
    InputEvent e;
    e.type = type;
    e.keyName = name;
    return e;
}

// The value is the raw one a pad reports, before the dead zone, the scale and the flip of y are
// applied.
InputEvent PadAxis(int device, const std::string& control, float value) {
    InputEvent e;
    e.type = InputEvent::Type::GamepadAxis;
    e.device = device;
    e.control = control;
    e.axisValue = value;
    return e;
}

// Position and motion are separate: clicks are judged by where they land, while mouse look uses
// only the motion. The default position is a spot where the tests have no control that wants the
// click.
InputEvent Mouse(InputEvent::Type type, int button, Vector2 at = {640, 360}, Vector2 motion = {0, 0}) {
    InputEvent e;
    e.type = type;
    e.pointerKind = InputEvent::PointerKind::Mouse;
    e.button = button;
    e.x = at.x;
    e.y = at.y;
    e.dx = motion.x;
    e.dy = motion.y;
    return e;
}

class Kit : public kittest::KitScene {
protected:
    // Runs `frames` frames and returns the button's frame letters.
    std::string Record(const std::string& name, int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            // Stepping comes before reading, so on a fresh scene the first letter belongs to frame
            // 1 and matches the frame numbers given to the script.
            Step();
            out += Frame(*kit, name);
        }
        return out;
    }
};

// Two sources act on the same button, and the length of expected also decides how many frames are
// run.
struct LatchCase {
    const char* what;
    // Frames (1-based) at which source A and source B press and release; 0: never.
    long long aPress, aRelease, bPress, bRelease;
    const char* expected;  // frames 1..n
};

TEST(TouchKitLatch, ButtonChangesLatchPerFrameAndSourcesHoldTogether) {
    const std::vector<LatchCase> cases = {
        {"press at 2, release at 5", 2, 5, 0, 0, "-DHHU--"},
        {"tap inside one frame: down, then up", 3, 3, 0, 0, "--DU---"},
        {"overlap: held until both let go", 2, 4, 3, 6, "-DHHHU-"},
        {"nested: the inner source's release changes nothing", 2, 6, 3, 4, "-DHHHU-"},
        {"one lets go as the other presses in the same frame: up, then down", 2, 4, 4, 6, "-DHUDU-"},
    };
    // In the last row A lets go and B presses in frame 4. Readers get the up in frame 4 and the
    // down only in frame 5, so neither edge is lost, and B's release gives the up in frame 6:
    // "-DHUDU-".
    for (const LatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each row restarts the frame numbers and leaves no source holding from
        // the row before.
        World w;
        TouchKit& k = TouchKit::Install(w);
        ScriptedInput a(k), b(k);
        // Frames count from 1, which leaves 0 free to mean that the action is not scheduled.
        if (c.aPress) a.PressAt(c.aPress, "Jump");
        if (c.aRelease) a.ReleaseAt(c.aRelease, "Jump");
        if (c.bPress) b.PressAt(c.bPress, "Jump");
        if (c.bRelease) b.ReleaseAt(c.bRelease, "Jump");
        std::string got;
        for (size_t i = 0; i < std::string(c.expected).size(); ++i) {
            w.Step(1.f / 60.f);
            got += Frame(k, "Jump");
        }
        EXPECT_EQ(got, c.expected);
    }
}

// Frame 2 goes press, release, press and ends held, so it shows a single down. Frame 4 goes
// release, press, release and ends let go, so it shows a single up. Only the net result of a frame
// that starts and ends in different states is seen.
TEST_F(Kit, FlickersInsideOneFrameAreMerged) {
    script->PressAt(2, "Fire");
    script->ReleaseAt(2, "Fire");
    script->PressAt(2, "Fire");
    script->ReleaseAt(4, "Fire");
    script->PressAt(4, "Fire");
    script->ReleaseAt(4, "Fire");
    EXPECT_EQ(Record("Fire", 6), "-DHU--");
}

// Reads the kit in Update and LateUpdate; a second instance presses a button mid-frame.
class Reader : public Component {
public:
    // An entry joins frame number, phase and edge, such as "3update:down".
    std::vector<std::string> log;
    // Frame numbers start at 1, so -1 matches none and this instance only reads.
    long long pressAt = -1;
    void Update() override {
        // The press comes before the note, so the log also proves that the presser itself does not
        // see its change in the same frame.
        if (Time::frameCount() == pressAt) TouchKit::Current()->PressButton("Reload", "code");
        Note("update");
    }
    void LateUpdate() override { Note("late"); }

private:
    void Note(const char* phase) {
        log.push_back(std::to_string(Time::frameCount()) + phase +
                      (TouchKit::Current()->GetButtonDown("Reload") ? ":down" : ":-"));
    }
};

// If the press took effect at once, the entries for frame 2 would read down, and what a component
// saw would depend on whether it ran before or after the press. Both logs must be equal, with the
// edge first showing in the Update of frame 3.
TEST_F(Kit, AChangeMadeDuringAFrameCountsFromTheNextFrameForEveryReader) {
    GameObject* g = world.ActiveScene().CreateGameObject("Readers");
    auto* first = g->AddComponent<Reader>();
    first->pressAt = 2;
    auto* second = g->AddComponent<Reader>();
    Step(3);
    const std::vector<std::string> expected = {"1update:-", "1late:-",      "2update:-",
                                               "2late:-",   "3update:down", "3late:down"};
    EXPECT_EQ(first->log, expected);
    EXPECT_EQ(second->log, expected);
}

TEST_F(Kit, DeactivatedControlsReadZeroFromTheNextFrame) {
    script->PressAt(1, "Fire");
    script->SetAxisAt(1, "moveJoystick", {0.5f, 0.5f});
    Step();
    ASSERT_TRUE(kit->GetButton("Fire"));
    kit->SetControlActive("Fire", false);
    kit->SetControlActive("moveJoystick", false);
    EXPECT_TRUE(kit->GetButton("Fire")) << "the frame already latched keeps its state";
    Step();
    EXPECT_FALSE(kit->GetButton("Fire"));
    EXPECT_FALSE(kit->IsControlActive("Fire"));
    EXPECT_EQ(kit->GetAxis("moveJoystick"), Vector2(0, 0));
    // The source kept holding while the control was off. Switching it on again brings that hold
    // back as plain held, because a down edge would make the game act on a press that did not
    // happen.
    kit->SetControlActive("Fire", true);
    kit->SetControlActive("moveJoystick", true);
    Step();
    EXPECT_TRUE(kit->GetButton("Fire")) << "still held by its source";
    EXPECT_FALSE(kit->GetButtonDown("Fire"));
    EXPECT_EQ(kit->GetAxis("moveJoystick"), Vector2(0.5f, 0.5f));
}

// In frame 1, x is 0.75 + 0.5 = 1.25, clamped to 1, and y is -0.5 + 0.25 = -0.25. In frame 2 the
// motion adds 0.5 to y, giving 0.25. In frame 3 the motion is over and the script's value is zero,
// so only the other source's (0.5, 0.25) is left.
TEST_F(Kit, AxisSourcesAddUpAndEachComponentIsClamped) {
    ScriptedInput other(*kit);
    script->SetAxisAt(1, "rotatePad", {0.75f, -0.5f});
    other.SetAxisAt(1, "rotatePad", {0.5f, 0.25f});
    script->MoveAxisAt(2, "rotatePad", {0, 0.5f});
    script->SetAxisAt(3, "rotatePad", {0, 0});
    Step();
    EXPECT_EQ(kit->GetAxis("rotatePad"), Vector2(1, -0.25f));
    Step();
    EXPECT_EQ(kit->GetAxis("rotatePad"), Vector2(1, 0.25f));
    Step();
    EXPECT_EQ(kit->GetAxis("rotatePad"), Vector2(0.5f, 0.25f))
        << "motion lasts one frame, cleared value gone";
    // Asking twice for the same name gives the same object, and its value agrees with GetAxis
    // after the latch.
    EXPECT_EQ(&kit->GetAxisControl("rotatePad"), &kit->GetAxisControl("rotatePad"));
    EXPECT_EQ(kit->GetAxisControl("rotatePad").value(), Vector2(0.5f, 0.25f));
}

TEST_F(Kit, ScriptedActionsWithoutAFrameAreDueAtTheNextFrame) {
    Step(2);
    // With no frame given, the action waits in the queue and leaves the current frame as it was
    // latched.
    script->Press("Crouch");
    EXPECT_FALSE(kit->GetButton("Crouch"));
    EXPECT_EQ(script->pending(), 1u);
    Step();
    EXPECT_TRUE(kit->GetButtonDown("Crouch"));
    EXPECT_EQ(script->pending(), 0u);
    // Destroying the script drops its hold on Crouch, and like other changes this is read as an up
    // edge after the next Step.
    script.reset();
    Step();
    EXPECT_TRUE(kit->GetButtonUp("Crouch")) << "a script that goes away lets go of what it held";
}

TEST(TouchKitScript, ScriptedPointersNeedAUiEventSystem) {
    World w;
    TouchKit& k = TouchKit::Install(w);
    ScriptedInput s(k);
    s.PointerDownAt(1, 0, {10, 10});
    // Scheduling the pointer is accepted. The error comes out of the Step in which the action
    // falls due.
    EXPECT_THROW(w.Step(1.f / 60.f), std::logic_error);
}

// Adds the shipped bindings to the scene, so window events reach buttons and axes by way of their
// key, mouse and gamepad names.
class Bindings : public Kit {
protected:
    // No base SetUp is called here, so the kit has to exist once the fixture is constructed.
    void SetUp() override { kit->LoadBindings("input/bindings"); }
    // Drops the result, which tells whether the kit used the event. Tests that care about it call
    // HandleEvent themselves.
    void Send(const InputEvent& e) { kit->HandleEvent(e); }
};

TEST_F(Bindings, KeysOfTheShippedBindingsHoldTheirButtons) {
    struct Case {
        const char* key;
        const char* button;
    };
    // "W" and "w" both lead to Forward, so the case of a key name must not matter. Several keys
    // share a button, which is why each row lets go of its key before the next one starts.
    const std::vector<Case> cases = {
        {"W", "Forward"},      {"S", "Back"},         {"A", "Left"},         {"D", "Right"},
        {"Up", "Forward"},     {"Down", "Back"},      {"Left", "Left"},      {"Right", "Right"},
        {"R", "Reload"},       {"C", "Crouch"},       {"Space", "Jump"},     {"G", "Grenade"},
        {"H", "MedKit"},       {"Q", "WeaponChoose"}, {"Tab", "Scoreboard"}, {"Escape", "Escape"},
        {"AC Back", "Escape"}, {"w", "Forward"},      {"1", "Weapon1"},      {"9", "Weapon9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Send(Key(InputEvent::Type::KeyDown, c.key));
        Step();
        EXPECT_TRUE(kit->GetButtonDown(c.button));
        InputEvent repeat = Key(InputEvent::Type::KeyDown, c.key);
        // A repeat must give no second down edge and must not count as another hold, since the
        // single key-up that follows has to release the button.
        repeat.repeat = true;
        Send(repeat);
        Step();
        EXPECT_TRUE(kit->GetButton(c.button));
        EXPECT_FALSE(kit->GetButtonDown(c.button));
        Send(Key(InputEvent::Type::KeyUp, c.key));
        Step();
        EXPECT_TRUE(kit->GetButtonUp(c.button));
        EXPECT_FALSE(kit->GetButton(c.button));
    }
    EXPECT_FALSE(kit->HandleEvent(Key(InputEvent::Type::KeyDown, "F7"))) << "unbound keys are not used";
}

// Each key counts as a holder of its own, so the rule for overlapping sources applies to two keys
// as well.
TEST_F(Bindings, TwoKeysOnOneButtonHoldItUntilBothRise) {
    Send(Key(InputEvent::Type::KeyDown, "W"));
    Send(Key(InputEvent::Type::KeyDown, "Up"));
    Step();
    Send(Key(InputEvent::Type::KeyUp, "W"));
    Step();
    EXPECT_TRUE(kit->GetButton("Forward"));
    Send(Key(InputEvent::Type::KeyUp, "Up"));
    Step();
    EXPECT_TRUE(kit->GetButtonUp("Forward"));
}

TEST_F(Bindings, LosingFocusLetsGoOfKeysMouseAndGamepads) {
    Send(Key(InputEvent::Type::KeyDown, "Space"));
    Send(PadAxis(1, "leftx", 1));
    // Space and the script hold Jump together, which lets the test tell dropping the window's
    // input apart from dropping everything.
    script->PressAt(1, "Jump");
    Step();
    InputEvent lost;
    lost.type = InputEvent::Type::FocusLost;
    Send(lost);
    Step();
    EXPECT_TRUE(kit->GetButton("Jump")) << "the script still holds it";
    EXPECT_EQ(kit->GetAxis("moveJoystick"), Vector2(0, 0));
    // No key-up was sent for Space. The up edge can only show once the script lets go if losing
    // focus had already ended the key's hold.
    script->ReleaseAt(Next(), "Jump");
    Step();
    EXPECT_TRUE(kit->GetButtonUp("Jump"));
}

TEST_F(Bindings, GamepadSticksHaveADeadZoneAndKeepTheirFullRange) {
    struct Case {
        float x, y;  // as the pad reports them (y down)
        Vector2 expected;
    };
    // Dead zone 0.15 in the shipped bindings; the move stick has scale 1.
    const std::vector<Case> cases = {
        {0, 0, {0, 0}},     {0.1f, 0, {0, 0}},      {0.1f, 0.1f, {0, 0}},
        {0.15f, 0, {0, 0}}, {1, 0, {1, 0}},         {0, -1, {0, 1}},
        {0, 1, {0, -1}},    {0.575f, 0, {0.5f, 0}}, {-1, -1, {-0.7071f, 0.7071f}},
    };
    // The dead zone is taken out and the rest stretched back to full range: 0.575 gives (0.575 -
    // 0.15) / (1 - 0.15) = 0.5. It goes by the length of the stick vector, which is also capped at
    // 1, so (-1, -1) becomes (-0.7071, 0.7071) with y turned to point up.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        // Both axes are sent for every row because the kit remembers the last value of each, and a
        // leftover from the previous row would change the vector.
        Send(PadAxis(3, "leftx", c.x));
        Send(PadAxis(3, "lefty", c.y));
        Step();
        EXPECT_NEAR(kit->GetAxis("moveJoystick").x, c.expected.x, 1e-4f);
        EXPECT_NEAR(kit->GetAxis("moveJoystick").y, c.expected.y, 1e-4f);
    }
}

TEST_F(Bindings, AGamepadThatGoesAwayLetsGoOfItsSticksAndButtons) {
    Send(PadAxis(2, "rightx", 1));
    InputEvent a;
    a.type = InputEvent::Type::GamepadButtonDown;
    a.device = 2;
    a.control = "a";
    Send(a);
    Step();
    EXPECT_NEAR(kit->GetAxis("rotatePad").x, 0.6f, 1e-5f) << "look stick scaled by the bindings";
    EXPECT_TRUE(kit->GetButton("Jump"));
    // Neither a zero axis nor a button-up is sent. The removal event alone has to clear what
    // device 2 held, or the view would keep turning with no pad connected.
    InputEvent gone;
    gone.type = InputEvent::Type::GamepadRemoved;
    gone.device = 2;
    Send(gone);
    Step();
    EXPECT_EQ(kit->GetAxis("rotatePad"), Vector2(0, 0));
    EXPECT_TRUE(kit->GetButtonUp("Jump"));
}

TEST_F(Bindings, TriggersHoldTheirButtonWithHysteresis) {
    struct TriggerStep {
        float value;
        bool fire;
    };
    // The rows depend on their order. Fire goes down at 0.5 and stays held down to 0.3, lets go at
    // 0.29, and 0.45 is then too little to press it again. With a single threshold, a finger
    // resting near it would make the button flicker.
    const std::vector<TriggerStep> steps = {{0.2f, false}, {0.49f, false}, {0.5f, true},   {0.35f, true},
                                            {0.3f, true},  {0.29f, false}, {0.45f, false}, {1, true}};
    for (const TriggerStep& s : steps) {
        Send(PadAxis(0, "righttrigger", s.value));
        Step();
        EXPECT_EQ(kit->GetButton("Fire"), s.fire) << s.value;
    }
    Send(PadAxis(0, "lefttrigger", 0.8f));
    Step();
    EXPECT_TRUE(kit->GetButton("Zoom"));
}

TEST_F(Bindings, MouseLooksAndFiresOnlyWhileThePointerIsCaptured) {
    EXPECT_FALSE(kit->WantsPointerCapture());
    Send(Mouse(InputEvent::Type::PointerMove, 0, {600, 300}, {10, -5}));
    Send(Mouse(InputEvent::Type::PointerDown, 1));
    Step();
    EXPECT_EQ(kit->GetAxis("rotatePad"), Vector2(0, 0));
    EXPECT_FALSE(kit->GetButton("Fire")) << "an uncaptured mouse is a finger on the UI";
    // Ends the click made without capture, so the captured part starts with no mouse button down.
    Send(Mouse(InputEvent::Type::PointerUp, 1));

    kit->SetMouseLookEnabled(true);
    EXPECT_TRUE(kit->WantsPointerCapture());
    // WantsPointerCapture is the kit's wish and SetPointerCaptured tells it what the window did.
    // The test plays the window's part and must report each change itself.
    kit->SetPointerCaptured(true);
    // 20 pixels a frame is a full deflection; screen y grows downwards.
    Send(Mouse(InputEvent::Type::PointerMove, 0, {600, 300}, {10, -5}));
    Send(Mouse(InputEvent::Type::PointerMove, 0, {600, 300}, {4, 0}));
    Send(Mouse(InputEvent::Type::PointerDown, 1));
    Send(Mouse(InputEvent::Type::PointerDown, 3));
    Step();
    // Motions within one frame add up: x is (10 + 4) / 20 = 0.7. For y, -5 / 20 is turned over to
    // 0.25, so moving the mouse up looks up.
    EXPECT_NEAR(kit->GetAxis("rotatePad").x, 0.7f, 1e-5f);
    EXPECT_NEAR(kit->GetAxis("rotatePad").y, 0.25f, 1e-5f);
    EXPECT_TRUE(kit->GetButtonDown("Fire"));
    EXPECT_TRUE(kit->GetButtonDown("Zoom"));
    Step();
    EXPECT_EQ(kit->GetAxis("rotatePad"), Vector2(0, 0)) << "a mouse that does not move does not look";

    // While the pointer is captured, this key press is spent on giving it back and does not reach
    // the Escape button, as checked below.
    Send(Key(InputEvent::Type::KeyDown, "Escape"));
    EXPECT_FALSE(kit->WantsPointerCapture()) << "Escape gives the pointer back";
    // No pointer-up follows for Fire and Zoom, so the end of the capture has to release them.
    kit->SetPointerCaptured(false);
    Step();
    EXPECT_TRUE(kit->GetButtonUp("Fire")) << "buttons held by the mouse rise with the capture";
    EXPECT_TRUE(kit->GetButtonUp("Zoom"));
    EXPECT_FALSE(kit->GetButtonDown("Escape")) << "that Escape was not also the back key";
    // The key must rise first, so that the next key-down is a fresh press, this time without
    // capture.
    Send(Key(InputEvent::Type::KeyUp, "Escape"));
    Send(Key(InputEvent::Type::KeyDown, "Escape"));
    Step();
    EXPECT_TRUE(kit->GetButtonDown("Escape")) << "uncaptured, Escape is the back key";

    // A click that lands on an ordinary button does not take the pointer again; one on nothing does.
    Button("Settings", 0, 0, 100, 100);
    Send(Mouse(InputEvent::Type::PointerDown, 1, {50, 50}));
    EXPECT_FALSE(kit->WantsPointerCapture());
    Send(Mouse(InputEvent::Type::PointerDown, 1, {640, 360}));
    EXPECT_TRUE(kit->WantsPointerCapture());
    // Switching mouse look off withdraws the wish at once, even though a click had just renewed
    // it.
    kit->SetMouseLookEnabled(false);
    EXPECT_FALSE(kit->WantsPointerCapture());
}

TEST_F(Bindings, AClickOnTheLookPadTakesThePointerAgain) {
    Pad("rotatePad", 640, 0, 640, 720);
    kit->SetMouseLookEnabled(true);
    kit->SetPointerCaptured(true);
    Send(Key(InputEvent::Type::KeyDown, "Escape"));
    kit->SetPointerCaptured(false);
    // The pad spans x from 640 to 1280, so this click lands on it. A look pad does not want the
    // click for itself as an ordinary button does, so it counts as a click on the game.
    Send(Mouse(InputEvent::Type::PointerDown, 1, {900, 300}));
    EXPECT_TRUE(kit->WantsPointerCapture());
}

// A panel that wants clicks keeps the pointer free while it shows; mouse look takes the pointer
// back by itself once the last such panel goes, without a click.
TEST_F(Bindings, PanelsHoldThePointerFreeUntilTheLastOneGoes) {
    kit->SetMouseLookEnabled(true);
    kit->SetPointerCaptured(true);
    // Only the addresses matter: they tell the kit whose hold it is, and the values are not used.
    int chooser = 0, settings = 0;
    kit->HoldPointerFree(&chooser);
    EXPECT_FALSE(kit->WantsPointerCapture());
    kit->HoldPointerFree(&settings);
    // Releasing ends the hold of that owner alone, so the order in which panels close does not
    // matter.
    kit->ReleasePointerHold(&chooser);
    EXPECT_FALSE(kit->WantsPointerCapture()) << "one panel still shows";
    kit->SetPointerCaptured(false);
    // The same spot takes the pointer in the capture test above, so here it is the remaining hold
    // that prevents it.
    Send(Mouse(InputEvent::Type::PointerDown, 1, {640, 360}));
    EXPECT_FALSE(kit->WantsPointerCapture()) << "a click on the game does not take it under a panel";
    Send(Mouse(InputEvent::Type::PointerUp, 1, {640, 360}));
    kit->ReleasePointerHold(&settings);
    EXPECT_TRUE(kit->WantsPointerCapture());
}

// One step of the wheel taps its button for one frame, only while the pointer is captured (a free
// pointer scrolls the UI).
TEST_F(Bindings, TheWheelTapsItsButtonsWhileThePointerIsCaptured) {
    struct Case {
        float dy;
        const char* button;
    };
    for (const Case c : {Case{1, "WeaponPrev"}, Case{-1, "WeaponNext"}}) {
        SCOPED_TRACE(c.button);
        InputEvent wheel;
        wheel.type = InputEvent::Type::Wheel;
        wheel.dy = c.dy;
        kit->SetPointerCaptured(false);
        // Not used by the kit, so the event stays available to the UI for scrolling.
        EXPECT_FALSE(kit->HandleEvent(wheel));
        Step();
        EXPECT_FALSE(kit->GetButtonDown(c.button));
        kit->SetMouseLookEnabled(true);
        kit->SetPointerCaptured(true);
        EXPECT_TRUE(kit->HandleEvent(wheel));
        Step();
        EXPECT_TRUE(kit->GetButtonDown(c.button));
        // No event ends a wheel step, so the kit itself must let go after the one frame.
        Step();
        EXPECT_FALSE(kit->GetButton(c.button));
        // Puts mouse look back to off, so the next row begins like the first.
        kit->SetMouseLookEnabled(false);
    }
}

TEST(InputBindingsContent, BrokenFilesAreRefusedWithFileAndEntry) {
    // The text in mentions names the path to the faulty entry and the reason, which the message
    // must contain.
    struct Case {
        const char* json;
        const char* mentions;
    };
    // The rows cover unknown fields, wrong types, empty texts, values out of range, a missing
    // field and two fields that contradict each other. Misspelt names such as "lok" must be
    // refused, since ignoring them would leave a binding silently without effect.
    const std::vector<Case> cases = {
        {R"({"keyz": {}})", "input/broken.json: field 'keyz': unknown field"},
        {R"({"keys": {"W": 3}})", "keys: field 'W': expected a text"},
        {R"({"keys": {"W": ""}})", "keys: field 'W': expected a non-empty text"},
        {R"({"mouse": {"buttons": {"left": "Fire"}}})",
         "mouse: buttons: field 'left': is not a button number"},
        {R"({"mouse": {"buttons": {"9": "Fire"}}})", "mouse: buttons: field '9': there is no mouse button 9"},
        {R"({"mouse": {"pixelsPerUnit": 0}})", "mouse: field 'pixelsPerUnit': 0 is outside 0.01..10000"},
        {R"({"mouse": {"look": "rotatePad", "lok": 1}})", "mouse: field 'lok': unknown field"},
        {R"({"gamepad": {"deadzone": 1.5}})", "gamepad: field 'deadzone': 1.5 is outside 0..0.95"},
        {R"({"gamepad": {"sticks": [{"x": "leftx", "control": "moveJoystick"}]}})",
         "gamepad: sticks[0]: field 'y': missing"},
        {R"({"gamepad": {"sticks": [{"x": "leftx", "y": "lefty", "control": "moveJoystick", "scael": 2}]}})",
         "gamepad: sticks[0]: field 'scael': unknown field"},
        {R"({"gamepad": {"triggers": [{"axis": "righttrigger", "button": "Fire", "press": 0.3, "release": 0.5}]}})",
         "gamepad: triggers[0]: field 'release': must not exceed press"},
        {R"({"gamepad": {"buttons": ["a"]}})", "gamepad: field 'buttons': expected an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            // The texts are all well-formed JSON, so parse succeeds and the refusal comes from
            // FromJson. An exception of another type is not caught here and fails the test.
            InputBindings::FromJson(nlohmann::json::parse(c.json), "input/broken.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            std::string what = e.what();
            // Checked on its own because most rows mention only the part of the message after the
            // file name.
            EXPECT_NE(what.find("input/broken.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.mentions), std::string::npos) << what;
        }
    }
}

TEST(InputBindingsContent, AnEmptyFileBindsNothing) {
    // Every section may be left out, and looking up an unbound key gives an empty name instead of
    // an error.
    InputBindings b = InputBindings::FromJson(nlohmann::json::object(), "empty");
    EXPECT_TRUE(b.keys.empty());
    EXPECT_TRUE(b.ButtonForKey("W").empty());
}

// What a stand-in player presses for a button: the letter rather than the arrow, the mouse
// button for what the mouse holds, nothing for what no key holds.
TEST(InputBindingsContent, AButtonLeadsBackToTheKeyOrMouseButtonHoldingIt) {
    const InputBindings b = InputBindings::FromJson(
        nlohmann::json::parse(R"({"keys": {"Up": "Forward", "W": "Forward", "Space": "Jump", "AC Back":
                                           "Escape", "Escape": "Escape", "Tab": "Scoreboard"},
                                  "mouse": {"buttons": {"3": "Zoom", "1": "Fire"}}})"),
        "reverse");
    struct Case {
        const char* button;
        const char* key;
        int mouse;
    };
    // Forward is held by both "Up" and "W" and must lead to "w". Names come back in lower case
    // whatever the file wrote. An empty key and mouse button 0 mean that nothing holds the button,
    // as with FireLeft.
    for (const Case& c : std::vector<Case>{{"Forward", "w", 0},
                                           {"Jump", "space", 0},
                                           {"Escape", "escape", 0},
                                           {"Scoreboard", "tab", 0},
                                           {"Fire", "", 1},
                                           {"Zoom", "", 3},
                                           {"FireLeft", "", 0}}) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(b.KeyForButton(c.button), c.key);
        EXPECT_EQ(b.MouseButtonFor(c.button), c.mouse);
    }
}

TEST(TouchKitSetup, TheApplicationHandsWindowEventsToTheKit) {
    AppOptions o;
    o.headless = true;
    Application app(o);
    // The test loads no bindings itself, so for "D" to reach Right the installation must provide
    // them as well as the route for events.
    TouchKit& kit = InstallTouchKit(app);
    EXPECT_EQ(TouchKit::Current(), &kit);
    // Dispatched before the frame runs, so the press is latched by that frame and its down edge is
    // readable afterwards.
    app.DispatchEvent(Key(InputEvent::Type::KeyDown, "D"));
    ASSERT_TRUE(app.RunFrame());
    EXPECT_TRUE(kit.GetButtonDown("Right"));
    // Installing again on the same world returns the existing kit, so references handed out
    // earlier still refer to the one in use.
    EXPECT_EQ(&TouchKit::Install(app.world()), &kit) << "one kit per world";
}

}  // namespace
