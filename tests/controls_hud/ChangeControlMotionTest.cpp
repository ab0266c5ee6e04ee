/*
 * Plays the match controls without a window and checks what reaches the player, the weapon rack,
 * the stored stock and the labels. Input goes in as scripted fingers at screen points or as key
 * and gamepad events handed to the touch kit; the test then steps frames by hand and reads the
 * state they leave. Tests start a match with Build, except the last, which puts up the controls
 * alone. Build replaces the player, rack and controls, so pointers into them must be fetched again
 * after it, while weapon ownership in the catalogue carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/AmmoPickup.h"
#include "controls_hud/ControlsMatch.h"
#include "engine/app/InputEvent.h"
#include "engine/input/TouchPad.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Catalogue ids count from one: Own looks up id - 1, so 4 is the entry at index 3. The rack takes
// the same ids in SelectWeapon.
constexpr int kM4 = 4;
constexpr int kAwp = 11;

// A copy of the five values that place a RectTransform. The defaulted comparison is exact, with no
// tolerance for floats, so a pose passes only if the very same numbers are put back.
struct PadPose {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    explicit PadPose(const RectTransform& r)
        : anchorMin(r.anchorMin),
          anchorMax(r.anchorMax),
          pivot(r.pivot),
          anchoredPosition(r.anchoredPosition),
          sizeDelta(r.sizeDelta) {}
    bool operator==(const PadPose&) const = default;
};

// How a person asks for a button's action: a finger on the on-screen button, a key, a gamepad
// button, or the kit button itself (the autopilot).
enum class Way { Tap, Key, Gamepad, KitButton };

class ControlHelpers : public controls_test::ControlsMatch {
protected:
    // The path is looked up below the controls root. Child gives null for a path it cannot find,
    // so a renamed object in the template must be renamed here too.
    Text* Label(const std::string& button) const {
        return Child(button + "/Text_Count")->GetComponent<Text>();
    }
    RectTransform* Pad() const { return Child("rotatePad")->GetComponent<RectTransform>(); }

    // A key as the window reports it: down for one frame, then up.
    void Key(const std::string& name) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.keyName = name;
        kit->HandleEvent(e);
        Step();
        // The same event is reused, so the release names the key that was pressed. The frame
        // stepped in between lets the press be seen before it ends.
        e.type = InputEvent::Type::KeyUp;
        kit->HandleEvent(e);
        Step();
    }
    // A gamepad button by SDL's name, as the window reports it.
    void PadButton(const std::string& control) {
        InputEvent e;
        e.type = InputEvent::Type::GamepadButtonDown;
        // Any fixed id serves, as long as press and release carry the same one.
        e.device = 3;
        e.control = control;
        kit->HandleEvent(e);
        Step();
        e.type = InputEvent::Type::GamepadButtonUp;
        kit->HandleEvent(e);
        Step();
    }
    // Asks for one action in the chosen way and reads just the argument that way needs. Each way
    // takes two frames, so a caller can compare results without allowing for how the action was
    // asked.
    void Ask(Way way, const std::string& object, const std::string& key, const std::string& pad,
             const std::string& button) {
        switch (way) {
            case Way::Tap:
                Tap(Child(object));
                break;
            case Way::Key:
                Key(key);
                break;
            case Way::Gamepad:
                PadButton(pad);
                break;
            case Way::KitButton:
                // The press is scheduled for the coming frame and lasts one frame; the second step
                // runs the frame after it.
                script->HoldFor(Next(), 1, button);
                Step(2);
                break;
        }
    }
    // The key and gamepad names have to match the bindings the fixture loads. "Button_Grenade" is
    // the object a finger hits, "Grenade" the name the kit knows the action by.
    void Grenade(Way way) { Ask(way, "Button_Grenade", "G", "leftshoulder", "Grenade"); }
    void MedKit(Way way) { Ask(way, "Button_MedKit", "H", "rightshoulder", "MedKit"); }
};

TEST_F(ControlHelpers, ScopedWeaponZoomedMakesTheWholeScreenTheLookPadAndUnzoomingRestoresItExactly) {
    struct Case {
        const char* name;
        int weapon;
        bool fullScreen;
    };
    const std::vector<Case> cases = {{"AWP cannot move zoomed", kAwp, true}, {"M4A1 can", kM4, false}};
    // Both cases share one match, so the second also shows that the first left nothing behind.
    Build(0, 0, {kM4, kAwp});
    RectTransform* pad = Pad();
    // Taken before any zoom. The pose is what must come back exactly; the screen rectangle is what
    // the M4A1 case must still show while zoomed.
    const PadPose rest(*pad);
    // Brings the layout up to date, since the screen rectangle is read straight afterwards.
    Canvas::ForceUpdateCanvases();
    const UiRect restScreen = pad->GetScreenRect();
    const Vector2 stickSpot = Centre(Child("moveJoystick/Base"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.weapon);
        Tap(Child("Zoom"));
        Step();
        ASSERT_TRUE(rack->Current()->zoomed);
        EXPECT_EQ(motion->lookPadFullScreen(), c.fullScreen);
        EXPECT_EQ(Child("sniperAimPic")->activeSelf(), c.fullScreen);
        EXPECT_EQ(kit->IsControlActive("moveJoystick"), !c.fullScreen);
        Canvas::ForceUpdateCanvases();
        const UiRect now = pad->GetScreenRect();
        // The full screen is the 1280 x 720 the fixture sets; a change there has to be made here
        // as well.
        const UiRect want = c.fullScreen ? UiRect{0, 0, 1280, 720} : restScreen;
        EXPECT_FLOAT_EQ(now.x, want.x);
        EXPECT_FLOAT_EQ(now.y, want.y);
        EXPECT_FLOAT_EQ(now.width, want.width);
        EXPECT_FLOAT_EQ(now.height, want.height);

        // A thumb where the stick rests: while the stick is off it turns the view instead.
        script->PointerDown(1, stickSpot);
        // The touch lands in the first of the two steps and the move in the second, so the axes
        // below are read in the frame of the move.
        script->PointerMoveAt(Next() + 1, 1, stickSpot + Vector2(30, -30));
        Step(2);
        // The two checks are opposites. With the AWP zoomed the stick reads zero and the pad
        // turns; with the M4A1 the stick takes the finger and the pad stays at zero.
        EXPECT_EQ(kit->GetAxis("moveJoystick") == Vector2(0, 0), c.fullScreen);
        EXPECT_EQ(kit->GetAxis("rotatePad") != Vector2(0, 0), c.fullScreen);
        script->PointerUp(1, stickSpot + Vector2(30, -30));
        Step();

        Tap(Child("Zoom"));
        Step(2);
        ASSERT_FALSE(rack->Current()->zoomed);
        EXPECT_FALSE(motion->lookPadFullScreen());
        EXPECT_FALSE(Child("sniperAimPic")->activeSelf());
        EXPECT_TRUE(kit->IsControlActive("moveJoystick"));
        // Unlike the screen rectangle above, the layout values are compared for exact equality, so
        // small errors cannot build up over repeated zooms.
        EXPECT_TRUE(PadPose(*pad) == rest);
        // The motion script keeps its own copy of the pad's size, which has to return along with
        // the pad.
        EXPECT_EQ(motion->regionSize, rest.sizeDelta);

        script->PointerDown(1, stickSpot);
        // Screen y grows downward and the stick's y grows upward, so a drag of -60 must read as a
        // positive value.
        script->PointerMoveAt(Next() + 1, 1, stickSpot + Vector2(0, -60));
        Step(2);
        EXPECT_GT(kit->GetAxis("moveJoystick").y, 0);
        script->PointerUp(1, stickSpot + Vector2(0, -60));
        Step();
    }
}

TEST_F(ControlHelpers, GrenadeLabelCountsStoredAndPickedUpGrenadesAndTheButtonHoldsOneOnlyWhenThereIsOne) {
    struct Case {
        const char* name;
        int stored;
        int pickups;
        const char* label;
        bool holds;
    };
    // The label is the sum of both sources, so 2 stored and 2 picked up show "4". A sum of zero
    // shows as an empty label, not as "0".
    const std::vector<Case> cases = {
        {"none at all", 0, 0, "", false},
        {"stored only", 3, 0, "3", true},
        {"picked up only", 0, 1, "1", true},
        {"both", 2, 2, "4", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One match per case: the stock is read when the match starts.
        Build(c.stored, 0);
        // PickUpItem is called directly, so the player need not walk to the pickup.
        for (int i = 0; i < c.pickups; ++i)
            Instantiate("templates/pickups/GrenadePickup", Vector3(5, 0, 5))
                ->GetComponent<AmmoPickup>()
                ->PickUpItem(rack);
        // 63 frames, a little over the second within which the label catches up.
        StepSeconds(1.05f);
        EXPECT_EQ(Label("Button_Grenade")->text, c.label);
        // Counts the pickups alone: in the last case it is 2 while the label says 4.
        EXPECT_EQ(motion->pickGrendaNum(), c.pickups);
        Grenade(Way::Tap);
        // Either flag will do, because after the tap's two frames the request may still be in the
        // input record or already be with the rack.
        EXPECT_EQ(input->grenadeHold || rack->pullGrenadeState, c.holds);
    }
}

TEST_F(ControlHelpers, APickedUpGrenadeShowsOnTheEmptyLabelWithinASecond) {
    Build(0, 0);
    // Puts the pickup between two refreshes of the label. The check one frame later relies on
    // that, so a change to this wait or to Build's settling time can upset it.
    StepSeconds(0.5f);
    EXPECT_EQ(Label("Button_Grenade")->text, "");
    Instantiate("templates/pickups/GrenadePickup", Vector3(5, 0, 5))
        ->GetComponent<AmmoPickup>()
        ->PickUpItem(rack);
    Step();
    EXPECT_EQ(Label("Button_Grenade")->text, "") << "the label follows its refresh, not the pickup";
    StepSeconds(1.f);
    EXPECT_EQ(Label("Button_Grenade")->text, "1");
    EXPECT_EQ(motion->grendaNum, 1);
}

TEST_F(ControlHelpers, TheGrenadeButtonKeyAndKitButtonAreOneAction) {
    for (Way way : {Way::Tap, Way::Key, Way::Gamepad, Way::KitButton}) {
        // The trace prints the position in Way: 0 is the tap, 1 the key, 2 the gamepad and 3 the
        // kit button.
        SCOPED_TRACE(static_cast<int>(way));
        Build(1, 0);
        EXPECT_FALSE(input->grenadeHold);
        Grenade(way);
        EXPECT_TRUE(input->grenadeHold || rack->pullGrenadeState);
        // The rack takes the grenade into the hand.
        StepSeconds(1.f);
        EXPECT_EQ(rack->Current(), rack->GrenadeWeaponBehaviorComponent);
    }
}

TEST_F(ControlHelpers, PressingTheGrenadeButtonWithTheGrenadeInHandChangesNothing) {
    Build(2, 0);
    Grenade(Way::Tap);
    StepSeconds(1.f);
    ASSERT_EQ(rack->Current()->gameObject().name, "Frag Grenade");
    const bool hold = input->grenadeHold, pull = rack->pullGrenadeState;
    const int stock = ArchiveData::GetInstance().GetGrenadeNum();
    // The grenade must already be pulled, or the second press would not be tested against a
    // grenade in hand.
    ASSERT_TRUE(pull);
    Grenade(Way::Tap);
    EXPECT_EQ(input->grenadeHold, hold);
    EXPECT_EQ(rack->pullGrenadeState, pull);
    EXPECT_EQ(ArchiveData::GetInstance().GetGrenadeNum(), stock);
    EXPECT_EQ(rack->Current()->gameObject().name, "Frag Grenade");
}

TEST_F(ControlHelpers, MedKitHealsFiftyShowsTheEffectAndSpendsOneStoredKit) {
    struct Case {
        const char* name;
        int kits;
        float hp;
        Way way;
        float hpAfter;
        int kitsAfter;
        int effects;
        const char* labelAfter;
    };
    // A kit adds 50 and health stops at 200, so 40 becomes 90 but 180 becomes 200, not 230.
    // Without a kit nothing changes and no effect is shown.
    const std::vector<Case> cases = {
        {"tap with two kits", 2, 100, Way::Tap, 150, 1, 1, "1"},
        {"key H with one kit", 1, 40, Way::Key, 90, 0, 1, ""},
        {"kit button near full health", 1, 180, Way::KitButton, 200, 0, 1, ""},
        {"gamepad shoulder", 3, 120, Way::Gamepad, 170, 2, 1, "2"},
        {"none left", 0, 100, Way::Tap, 100, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(0, c.kits);
        EXPECT_EQ(Label("Button_MedKit")->text, c.kits > 0 ? std::to_string(c.kits) : "");
        // Set after Build, which makes a new player each time.
        body->hitPoints = c.hp;
        MedKit(c.way);
        EXPECT_FLOAT_EQ(body->hitPoints, c.hpAfter);
        EXPECT_EQ(ArchiveData::GetInstance().GetHealthNum(), c.kitsAfter);
        // The count starts from zero in each case, because Build also makes a new recording HUD.
        EXPECT_EQ(hud->addHpEffects, c.effects);
        // Health and stock change at once, but the label waits for its next refresh.
        StepSeconds(1.f);
        EXPECT_EQ(Label("Button_MedKit")->text, c.labelAfter);
    }
}

TEST_F(ControlHelpers, CrouchIconFollowsTheWalkerAndResetCrouchStandsHimUp) {
    Build(0, 0);
    Image* icon = Child("Crouch/Icon")->GetComponent<Image>();
    EXPECT_EQ(icon->sprite, motion->crouchOff);
    Tap(Child("Crouch"));
    // The press passes from the input record through the bridge to the walker, and the icon
    // follows the walker, so the result needs a few frames.
    Step(3);
    ASSERT_TRUE(walker->isCrouched());
    EXPECT_EQ(icon->sprite, motion->crouchOn);
    motion->ResetCrouch();
    Step(3);
    EXPECT_FALSE(walker->isCrouched());
    EXPECT_EQ(icon->sprite, motion->crouchOff);
}

TEST_F(ControlHelpers, WhileSwipeIsOnTheFireButtonLetsTouchesThroughToTheLookPad) {
    Build(0, 0);
    GameObject* fire = Child("Fire");
    const Vector2 from = Centre(fire);
    const Vector2 onPad = from + Vector2(-300, -200);
    motion->TouchPadSwipe(true);
    Step();
    EXPECT_FALSE(fire->GetComponent<Image>()->raycastTarget);
    // The fire button lets the touch through to the pad below it.
    script->PointerDown(2, from);
    // Sliding 20 pixels to the left from the fire button must turn the view left, which reads as a
    // negative x, without pulling the trigger.
    script->PointerMoveAt(Next() + 1, 2, from + Vector2(-20, 0));
    Step(2);
    EXPECT_FALSE(input->fireHold);
    EXPECT_LT(kit->GetAxis("rotatePad").x, 0);
    script->PointerMoveAt(Next(), 2, onPad);
    Step();
    EXPECT_NE(kit->GetAxis("rotatePad"), Vector2(0, 0));
    script->PointerUp(2, onPad);
    motion->TouchPadSwipe(false);
    Step(2);
    EXPECT_TRUE(fire->GetComponent<Image>()->raycastTarget);
    motion->TouchPadSwipeOut(false);
    EXPECT_FALSE(kit->FindControl<TouchPad>("rotatePad")->swipeOut);
}

TEST_F(ControlHelpers, OneThumbOnTheFireButtonFiresAndAimsBySliding) {
    for (bool aim : {true, false}) {
        SCOPED_TRACE(aim ? "aim while firing" : "fire only");
        Build(0, 0, {kM4});
        // Set after Build, because the component belongs to the controls Build has just made.
        motion->aimWhileFiring = aim;
        Hold(kM4);
        const Vector2 from = Centre(Child("Fire"));
        script->PointerDown(3, from);
        Step();
        EXPECT_TRUE(input->fireHold);
        float looked = 0;
        for (int i = 1; i <= 4; ++i) {
            // Offsets are measured from the first touch: -12, -24, -36, then -48, where the finger
            // is lifted. Each frame thus moves it 12 pixels further.
            script->PointerMove(3, from + Vector2(-12.f * static_cast<float>(i), 0));
            Step();
            looked += kit->GetAxis("rotatePad").x;
            EXPECT_TRUE(input->fireHold) << "the thumb still holds the trigger";
        }
        // The pad's turn is summed over the four frames. It must be negative with aiming on and
        // must not be with aiming off.
        EXPECT_EQ(looked < 0, aim);
        script->PointerUp(3, from + Vector2(-48, 0));
        Step(2);
        EXPECT_FALSE(input->fireHold);
        EXPECT_TRUE(Child("Fire")->GetComponent<Image>()->raycastTarget) << "new touches on it fire again";
    }
}

TEST_F(ControlHelpers, MovingLookingAndFiringAtOnceWithThreeFingers) {
    Build(0, 0, {kM4});
    Hold(kM4);
    const Vector2 stick = Centre(Child("moveJoystick/Base"));
    const Vector2 look(900, 200);
    const Vector2 fire = Centre(Child("Fire"));
    script->PointerDown(1, stick);
    script->PointerDown(2, look);
    script->PointerDown(3, fire);
    Step();
    script->PointerMove(1, stick + Vector2(0, -120));
    script->PointerMove(2, look + Vector2(40, 0));
    Step();
    EXPECT_GT(input->moveY, 2.f);
    // Read in the same frame as the finger's move, since the look value follows movement and not
    // the finger's position.
    EXPECT_GT(input->lookX, 0.f);
    EXPECT_TRUE(input->fireHold);
    const int before = rack->Current()->bulletsLeft;
    StepSeconds(0.3f);
    EXPECT_LT(rack->Current()->bulletsLeft, before) << "the rifle fires while moving and looking";
    // No stick event was sent during the 18 frames of firing, so a finger at rest has to keep its
    // value.
    EXPECT_GT(input->moveY, 2.f) << "the stick is still held";
}

TEST_F(ControlHelpers, TheWeaponChooseButtonOpensTheChooserAsTheWeaponButtonWould) {
    // Tap is left out because Ask is given no on-screen object to touch here.
    for (Way way : {Way::Key, Way::Gamepad, Way::KitButton}) {
        SCOPED_TRACE(static_cast<int>(way));
        Build(0, 0);
        ASSERT_FALSE(chooser->activeSelf());
        Ask(way, "", "Q", "y", "WeaponChoose");
        EXPECT_TRUE(manager->isShowWeaponChoosePlane);
        EXPECT_TRUE(chooser->activeSelf());
    }
}

TEST_F(ControlHelpers, WithoutAPlayerTheButtonsDoNothingAndTheLabelsShowTheStock) {
    // Build is not used, so there is no player, rack or HUD. The stock is set first so the labels
    // find it at their first refresh, and controls and motion are filled in by hand because Child
    // and Label depend on them.
    ArchiveData::GetInstance().SetGrenadeNum(2);
    ArchiveData::GetInstance().SetHealthNum(3);
    controls = Instantiate("UIInterface/hud/TouchControls");
    motion = controls->GetComponent<ChangeControlMotion>();
    StepSeconds(0.2f);
    EXPECT_EQ(Label("Button_Grenade")->text, "2");
    EXPECT_EQ(Label("Button_MedKit")->text, "3");
    Tap(Child("Button_MedKit"));
    Tap(Child("Button_Grenade"));
    // The med-kit tap must not spend a kit when there is nobody to heal.
    EXPECT_EQ(ArchiveData::GetInstance().GetHealthNum(), 3);
    EXPECT_EQ(motion->pickGrendaNum(), 0);
    EXPECT_EQ(ChangeControlMotion::Instance, motion);
}

}  // namespace
