/*
 * Feeds InputControl scripted buttons, axes and pointers and checks the signals it sets frame by
 * frame. The fixture puts a small test player and the control on one body, and its Frame() turns a
 * list of held buttons into presses and releases before stepping the world once. Table cases run
 * one after another on the same control, so buttons held in one case carry over into the next
 * unless a frame releases them. The crosshair is checked through the size of its rectangle, and
 * the last test runs in a bare world without the scripted kit.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "controls_hud/InputControl.h"
#include "engine/input/KitScene.h"
#include "frontend/services/EventDispatcher.h"
#include "frontend/services/EventStringEnum.h"

using namespace engine;

namespace {

// Being a component as well as the player interface, it can be destroyed through the world while
// the control still refers to it. Tests flip `restarting` directly.
class Player : public Component, public InputControlPlayer {
public:
    bool restarting = false;
    bool IsRestarting() const override { return restarting; }
};

class InputStep : public kittest::KitScene {
protected:
    // The scene owns these objects; the fixture only points at them.
    GameObject* body = nullptr;
    Player* player = nullptr;
    InputControl* input = nullptr;

    void SetUp() override {
        body = world.ActiveScene().CreateGameObject("Player");
        player = body->AddComponent<Player>();
        input = body->AddComponent<InputControl>();
        input->SetPlayer(player);
    }

    // Runs one frame in which exactly `buttons` are held and the stick and pad read as given.
    // A button held in the frame before stays held (no new press).
    void Frame(const std::vector<std::string>& buttons, Vector2 stick = {0, 0}, Vector2 pad = {0, 0}) {
        // Everything below is scheduled for this one frame, so it must be in the script before
        // Step() runs it.
        long long f = Next();
        std::set<std::string> wanted(buttons.begin(), buttons.end());
        // Only differences from the last frame are scheduled. With Fire held before and Fire and
        // Zoom wanted now, only Zoom is pressed, so Fire gives no second press signal.
        for (const std::string& b : held_)
            if (!wanted.count(b)) script->ReleaseAt(f, b);
        for (const std::string& b : wanted)
            if (!held_.count(b)) script->PressAt(f, b);
        held_ = wanted;
        // Both axes are written in every frame, zeros included, so a deflection from an earlier
        // frame can't linger.
        script->SetAxisAt(f, "moveJoystick", stick);
        script->SetAxisAt(f, "rotatePad", pad);
        Step();
    }

private:
    // Buttons put down through Frame() only; those scheduled straight on the script are not
    // tracked here.
    std::set<std::string> held_;
};

// Sees the crosshair step run: with the stick held forward its rectangle keeps widening, so a
// frame that leaves the size alone did not run the step.
struct CrosshairWatch {
    // Takes over the control's crosshair rectangle. The goal of 500 is far above the starting 50,
    // so the easing still has room to grow over the few frames a test runs.
    CrosshairWatch(World& world, InputControl* input) {
        GameObject* go = world.ActiveScene().CreateGameObject("CrossHairContent");
        rect = go->AddComponent<RectTransform>();
        rect->sizeDelta = {50, 50};
        input->RootContent = rect;
        input->InitSizeDelta = {50, 50};
        input->OnAimScaleAmount = 500;
        last = rect->sizeDelta.x;
    }
    // Compares with the size at the previous call, so several frames between two calls add one
    // step at most. Call it after each stretch of frames to be judged.
    void Count() {
        if (rect->sizeDelta.x != last) ++steps;
        last = rect->sizeDelta.x;
    }
    RectTransform* rect = nullptr;
    float last = 0;
    int steps = 0;
};

TEST_F(InputStep, StickThroughTheDeadZoneAndMoveOffset) {
    struct Case {
        Vector2 stick;
        std::vector<std::string> buttons;
        float moveX, moveY;
    };
    // The dead zone is 0.2 of the stick's length, not of each axis: (0.12, 0.16) has length 0.2
    // and gives nothing. The rest is rescaled to reach 3 at full tilt, so 0.6 gives (0.6 - 0.2) /
    // 0.8 * 3 = 1.5. Buttons then add 3 per axis with no clamp: Right with the stick at 0.6 makes
    // 4.5, and Back against 0.6 forward makes -1.5.
    const std::vector<Case> cases = {
        {{0, 0}, {}, 0, 0},
        {{0.1f, 0}, {}, 0, 0},
        {{0.2f, 0}, {}, 0, 0},
        {{0.12f, 0.16f}, {}, 0, 0},
        {{0.6f, 0}, {}, 1.5f, 0},
        {{1, 0}, {}, 3, 0},
        {{0, 1}, {}, 0, 3},
        {{-1, 0}, {}, -3, 0},
        {{0, -1}, {}, 0, -3},
        {{0.6f, 0.8f}, {}, 1.8f, 2.4f},
        {{0, 0}, {"Left"}, -3, 0},
        {{0, 0}, {"Forward", "Right"}, 3, 3},
        {{0, 0}, {"Back"}, 0, -3},
        {{0.6f, 0}, {"Right"}, 4.5f, 0},
        {{0, 0.6f}, {"Back"}, 0, -1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.stick.x << ", " << c.stick.y << " +" << c.buttons.size() << " keys");
        Frame(c.buttons, c.stick);
        EXPECT_NEAR(input->moveX, c.moveX, 1e-5f);
        EXPECT_NEAR(input->moveY, c.moveY, 1e-5f);
    }
}

TEST_F(InputStep, OppositeButtonsCancelOut) {
    struct Case {
        std::vector<std::string> buttons;
        float moveXButton, moveYButton;
    };
    // Left and Back count -1, Right and Forward +1, and each axis is summed by itself, so Left
    // with Right cancels while Forward still gives 1. The values are whole numbers, hence the
    // exact comparison.
    const std::vector<Case> cases = {
        {{}, 0, 0},
        {{"Left"}, -1, 0},
        {{"Right"}, 1, 0},
        {{"Left", "Right"}, 0, 0},
        {{"Back"}, 0, -1},
        {{"Forward"}, 0, 1},
        {{"Forward", "Back"}, 0, 0},
        {{"Left", "Right", "Forward"}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buttons.size() << " buttons");
        Frame(c.buttons);
        EXPECT_EQ(input->moveXButton, c.moveXButton);
        EXPECT_EQ(input->moveYButton, c.moveYButton);
    }
}

TEST_F(InputStep, LookSpeedFollowsSensitivityAndLookOffset) {
    struct Case {
        float sensitivity, lookOffset;
        Vector2 pad;
        float lookX, lookY;
    };
    // The look speed is the pad value after the same 0.2 dead zone, times (sensitivity + 0.5),
    // times lookOffset. Sensitivity 1 and lookOffset 2 give 1.5 * 2 = 3 at full tilt; a pad at 0.6
    // counts as 0.5 and gives 0.5 * 1.5 = 0.75. The added 0.5 keeps the view turning at
    // sensitivity 0.
    const std::vector<Case> cases = {
        {0, 1, {1, 0}, 0.5f, 0}, {1, 1, {1, 0}, 1.5f, 0}, {0.5f, 1, {0, -1}, 0, -1},   {0, 2, {1, 0}, 1, 0},
        {1, 2, {0, 1}, 0, 3},    {1, 1, {0.2f, 0}, 0, 0}, {1, 1, {0.6f, 0}, 0.75f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "sensitivity " << c.sensitivity << ", lookOffset " << c.lookOffset);
        input->lookOffset = c.lookOffset;
        // Sent over the event bus rather than written to the field, so the control's listener is
        // tested too. The value must have arrived when TriggerEvent returns, as no frame runs
        // before the check.
        EventDispatcher::GetInstance().GetEventManagerInstance().TriggerEvent(
            EventStringEnum::OnSensitivityValueChanged, c.sensitivity);
        EXPECT_EQ(input->MouseLookSensitivity, c.sensitivity);
        Frame({}, {0, 0}, c.pad);
        EXPECT_NEAR(input->lookX, c.lookX, 1e-5f);
        EXPECT_NEAR(input->lookY, c.lookY, 1e-5f);
    }
}

TEST_F(InputStep, FireComesFromEitherFireButtonOrAutoShoot) {
    struct Case {
        const char* what;
        std::vector<std::string> buttons;
        bool autoShoot;
        bool fireHold, firePress;
    };
    // Any of the three sources sets fireHold, but only the Fire button sets firePress: FireLeft
    // and the aim assist hold without a press.
    const std::vector<Case> cases = {
        {"nothing", {}, false, false, false},
        {"Fire", {"Fire"}, false, true, true},
        {"FireLeft", {"FireLeft"}, false, true, false},
        {"aim assist", {}, true, true, false},
        {"Fire and aim assist", {"Fire"}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input->autoShoot = c.autoShoot;
        Frame(c.buttons);
        EXPECT_EQ(input->fireHold, c.fireHold);
        EXPECT_EQ(input->firePress, c.firePress);
        input->autoShoot = false;
        // An empty frame lets go of the buttons, so the next case starts with a fresh press.
        // fireUp is expected just where Fire itself was held.
        Frame({});
        EXPECT_FALSE(input->fireHold);
        EXPECT_EQ(input->fireUp, c.firePress) << "Fire went up";
    }
}

TEST_F(InputStep, ButtonSignalsHoldAndPressOverAFewFrames) {
    // All four holds are scheduled before the first Step(), so they start in the same frame and
    // end together after three.
    script->HoldFor(Next(), 3, "Zoom");
    script->HoldFor(Next(), 3, "Crouch");
    script->HoldFor(Next(), 3, "Reload");
    script->HoldFor(Next(), 3, "Jump");
    struct Expect {
        bool zoomHold, zoomPress, crouchHold, reloadPress, jumpHold, jumpPress;
    };
    // One row per frame. Press signals are true in the first row only, hold signals for three
    // rows, and the fourth shows the release.
    const std::vector<Expect> frames = {
        {true, true, true, true, true, true},
        {true, false, true, false, true, false},
        {true, false, true, false, true, false},
        {false, false, false, false, false, false},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        Step();
        const Expect& e = frames[i];
        EXPECT_EQ(input->zoomHold, e.zoomHold);
        EXPECT_EQ(input->zoomPress, e.zoomPress);
        EXPECT_EQ(input->crouchHold, e.crouchHold);
        EXPECT_EQ(input->reloadPress, e.reloadPress);
        EXPECT_EQ(input->jumpHold, e.jumpHold);
        EXPECT_EQ(input->jumpPress, e.jumpPress);
    }
}

TEST_F(InputStep, WithoutAPlayerOnlyFireHoldIsCleared) {
    // Gives the signals known values first: moveYButton 1, moveX 3, zoomHold set and lookX above
    // 0. The frames without a player then ask for the opposite, so a signal that was still updated
    // would show.
    Frame({"Fire", "Forward", "Zoom"}, {1, 0}, {1, 0});
    ASSERT_TRUE(input->fireHold);
    CrosshairWatch crosshair(world, input);

    for (const char* how : {"cleared", "destroyed"}) {
        SCOPED_TRACE(how);
        if (std::string(how) == "cleared") {
            input->ClearPlayer();
        } else {
            // The first pass only detached the player, so it is still alive to be set again. The
            // frame that follows runs with a player and is the one crosshair step counted at the
            // end.
            input->SetPlayer(player);
            Frame({"Fire", "Forward", "Zoom"}, {1, 0}, {1, 0});
            Destroy(player);
            // Lets the destruction take effect, after which the control must report no player
            // instead of a dangling pointer.
            Step();
            ASSERT_EQ(input->player(), nullptr);
        }
        // Set by hand because the control would otherwise have nothing to clear in the next frame.
        input->fireHold = true;
        Frame({"Back"}, {-1, 0}, {0, 0});
        EXPECT_FALSE(input->fireHold);
        EXPECT_EQ(input->moveYButton, 1) << "the other signals keep their values";
        EXPECT_EQ(input->moveX, 3);
        EXPECT_TRUE(input->zoomHold);
        EXPECT_GT(input->lookX, 0);
        crosshair.Count();
    }
    EXPECT_EQ(crosshair.steps, 1) << "only the frame with a player ran the crosshair step";
}

TEST_F(InputStep, WhileRestartingFireHoldIsClearedAndTheCrosshairStepStillRuns) {
    CrosshairWatch crosshair(world, input);
    Frame({"Fire", "Left"}, {0, 1});
    crosshair.Count();
    ASSERT_TRUE(input->fireHold);
    player->restarting = true;
    // Fire stays held and the direction is reversed: fireHold must drop all the same, while
    // moveXButton and moveY keep the values of the frame before.
    Frame({"Fire", "Right"}, {0, -1});
    EXPECT_FALSE(input->fireHold);
    EXPECT_EQ(input->moveXButton, -1);
    EXPECT_EQ(input->moveY, 3);
    crosshair.Count();
    EXPECT_EQ(crosshair.steps, 2);
    player->restarting = false;
    // The same buttons as in the last frame, so no new press is scheduled; the held state alone
    // must bring the signals back.
    Frame({"Fire", "Right"}, {0, -1});
    EXPECT_TRUE(input->fireHold);
    EXPECT_EQ(input->moveXButton, 1);
}

TEST_F(InputStep, SensitivityIsHeardOnlyWhileEnabled) {
    auto& bus = EventDispatcher::GetInstance().GetEventManagerInstance();
    EXPECT_FLOAT_EQ(input->MouseLookSensitivity, 0.6f);
    bus.TriggerEvent(EventStringEnum::OnSensitivityValueChanged, 0.05f);
    EXPECT_FLOAT_EQ(input->MouseLookSensitivity, 0.05f);
    input->SetEnabled(false);
    // This 0.9 must go unheard; the same value sent after enabling again is taken.
    bus.TriggerEvent(EventStringEnum::OnSensitivityValueChanged, 0.9f);
    EXPECT_FLOAT_EQ(input->MouseLookSensitivity, 0.05f);
    input->SetEnabled(true);
    bus.TriggerEvent(EventStringEnum::OnSensitivityValueChanged, 0.9f);
    EXPECT_FLOAT_EQ(input->MouseLookSensitivity, 0.9f);
}

TEST_F(InputStep, FingersOnTheScreenDriveTheSignals) {
    Pad("rotatePad", 640, 0, 640, 720, 20);
    // The button's centre is (1160, 620), where pointer 2 lands. It lies over the right half that
    // the pad covers, so the touch has to reach the button.
    Button("Fire", 1100, 560, 120, 120);
    Joystick("moveJoystick", 0, 320, 400, 400, 200);
    script->PointerDown(1, {200, 520});
    script->PointerDown(2, {1160, 620});
    script->PointerDown(3, {900, 200});
    // The moves come one frame after the touches. Pointer 1 goes 100 up from the joystick's centre
    // and pointer 3 goes 20 to the right on the pad, which are both full deflections.
    script->PointerMoveAt(Next() + 1, 1, {200, 420});
    script->PointerMoveAt(Next() + 1, 3, {920, 200});
    Step(2);
    EXPECT_NEAR(input->moveY, 3, 1e-5f);
    // A full pad at the starting sensitivity of 0.6 gives 0.6 + 0.5 = 1.1.
    EXPECT_NEAR(input->lookX, 1.1f, 1e-5f);
    EXPECT_TRUE(input->fireHold);
    EXPECT_FALSE(input->firePress) << "Fire went down a frame earlier";
}

// The crosshair follows the weapon in hand of the player's rack: hidden while zoomed with a
// weapon that has no zoomed crosshair, wider while firing or while the stick goes right or
// forward, back to its rest size otherwise.
TEST_F(InputStep, CrosshairWidensWhileFiringOrRunningAndHidesInAScope) {
    GameObject* rackObj = world.ActiveScene().CreateGameObject("Rack", &body->transform());
    // The order of the children sets the weapon index: Unarmed is 0 and Rifle 1. They exist before
    // PlayerWeapons is added.
    for (const char* name : {"Unarmed", "Rifle"})
        world.ActiveScene().CreateGameObject(name, &rackObj->transform())->AddComponent<WeaponBehavior>();
    auto* rack = rackObj->AddComponent<PlayerWeapons>();
    rack->SetHaveWeapon(1, true);
    rack->SelectWeapon(1);
    Step();
    WeaponBehavior* rifle = rack->Current();
    ASSERT_NE(rifle, nullptr);
    ASSERT_EQ(rifle->gameObject().name, "Rifle");
    // Its states are the subject here, so it is held still rather than run.
    rifle->gameObject().SetActive(false);

    GameObject* contentObj = world.ActiveScene().CreateGameObject("Content");
    auto* content = contentObj->AddComponent<RectTransform>();
    input->RootContent = content;
    input->InitSizeDelta = {50, 50};
    input->OnAimScaleAmount = 100;

    struct Case {
        const char* what;
        bool zoomed, showZoomed, fire, shooting, reloading;
        Vector2 stick;
        bool shown, wide;
    };
    // Firing widens the crosshair only with fire held, shooting set and reloading clear; the three
    // rows after "firing" break one of these each. The stick at (0.15, 0.1) has length 0.18, just
    // inside the dead zone. In the scope row the crosshair is hidden and its size stays at rest
    // even with the stick forward.
    const std::vector<Case> cases = {
        {"at rest", false, true, false, false, false, {0, 0}, true, false},
        {"firing", false, true, true, true, false, {0, 0}, true, true},
        {"fire held while reloading", false, true, true, true, true, {0, 0}, true, false},
        {"fire held but not shooting", false, true, true, false, false, {0, 0}, true, false},
        {"shooting without fire held", false, true, false, true, false, {0, 0}, true, false},
        {"stick right", false, true, false, false, false, {0.9f, 0}, true, true},
        {"stick forward", false, true, false, false, false, {0, 0.9f}, true, true},
        {"stick left", false, true, false, false, false, {-0.9f, 0}, true, false},
        {"stick back", false, true, false, false, false, {0, -0.9f}, true, false},
        {"stick inside the dead zone", false, true, false, false, false, {0.15f, 0.1f}, true, false},
        {"zoomed, crosshair kept", true, true, true, true, false, {0, 0}, true, true},
        {"zoomed in a scope", true, false, true, true, false, {0, 0.9f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Size and visibility are put back first, so a case can't pass on what the one before left
        // behind.
        content->sizeDelta = {50, 50};
        contentObj->SetActive(true);
        rifle->zoomed = c.zoomed;
        rifle->showZoomedCrosshair = c.showZoomed;
        rifle->shooting = c.shooting;
        rifle->reloading = c.reloading;
        // Twelve frames take the size more than halfway from 50 to 100 without reaching it, which
        // tells easing from a jump.
        for (int f = 0; f < 12; ++f)
            Frame(c.fire ? std::vector<std::string>{"Fire"} : std::vector<std::string>{}, c.stick);
        EXPECT_EQ(contentObj->activeSelf(), c.shown);
        if (c.wide) {
            EXPECT_GT(content->sizeDelta.x, 75);
            EXPECT_LT(content->sizeDelta.x, 100) << "eased, not snapped";
            EXPECT_EQ(content->sizeDelta.x, content->sizeDelta.y);
        } else {
            EXPECT_NEAR(content->sizeDelta.x, 50, 1e-3f);
            EXPECT_NEAR(content->sizeDelta.y, 50, 1e-3f);
        }
    }
    // Released, it eases back to the rest size.
    content->sizeDelta = {100, 100};
    // The last row left the rifle zoomed with its crosshair hidden, so this has to be cleared
    // before the size can ease back.
    rifle->zoomed = false;
    for (int f = 0; f < 120; ++f) Frame({});
    // The gap must shrink from 50 to under 0.5, that is to 1 percent, within 120 frames.
    EXPECT_NEAR(content->sizeDelta.x, 50, 0.5f);
}

TEST(InputControlAlone, WithoutAKitNothingIsPressed) {
    World w;
    GameObject* body = w.ActiveScene().CreateGameObject("Player");
    auto* player = body->AddComponent<Player>();
    auto* input = body->AddComponent<InputControl>();
    input->SetPlayer(player);
    // With no kit to supply buttons or a joystick, autoShoot is the only source left, so fireHold
    // shows that the step still runs.
    input->autoShoot = true;
    w.Step(1.f / 60.f);
    EXPECT_TRUE(input->fireHold);
    EXPECT_EQ(input->moveX, 0);
    EXPECT_EQ(input->moveJoystic, nullptr);
}

}  // namespace
