/*
 * Runs the on-screen controls inside a real application window and checks what reaches the player.
 * Open builds the application, the map, the player with his weapons, the controls and the HUD, so
 * each test calls it before pushing input. The helpers put SDL events into the queue, Frames runs
 * the application so that it takes them in, and the tests then read the signals on InputControl or
 * their effect on the player. The last test also saves pictures at three window shapes and checks
 * that the controls fit and stay uncovered.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "controls_hud/ChangeControlMotion.h"
#include "controls_hud/ControlsMatch.h"
#include "engine/app/Application.h"
#include "engine/app/EngineSetup.h"
#include "engine/app/PixelImage.h"
#include "engine/app/Window.h"
#include "engine/scenes/SceneManager.h"
#include "match/MapInfo.h"
#include "match/MatchScene.h"

using namespace engine;

namespace {

// Paths below the root of the controls template. The screenshot test uses each lookup result
// directly, so an entry must match an object in that template.
const char* const kControls[] = {"Fire", "FireLeft",       "Zoom",          "Crouch",           "Reload",
                                 "Jump", "Button_Grenade", "Button_MedKit", "moveJoystick/Base"};

// Searches depth first: a child is compared before its own subtree, and that subtree before the
// next sibling. The root itself is not compared, and null means no match.
Transform* FindDeep(Transform& root, const std::string& name) {
    for (Transform* child : root.Children()) {
        if (child->gameObject().name == name) return child;
        if (Transform* found = FindDeep(*child, name)) return found;
    }
    return nullptr;
}

// A map in a real window with the player, his weapons, the on-screen controls and the HUD, driven by
// events pushed into SDL's queue, exactly where a person's keys, mouse and fingers arrive. The clock
// steps a fixed 1/60 s a frame: what a few frames do is the same on a loaded machine.
class ControlsWindow : public ::testing::Test {
protected:
    // Made by Open and dropped in TearDown. The raw pointers below refer to objects in its world,
    // so they hold only until it is reset.
    std::unique_ptr<Application> app;
    profile_test::TempProfile profile;
    GameObject* player = nullptr;
    InputControl* input = nullptr;
    PlayerWeapons* rack = nullptr;
    GameObject* controls = nullptr;
    GameObject* chooser = nullptr;
    GameObject* hud = nullptr;

    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so Open is not reached without a
        // display.
        if (!Window::DisplayAvailable()) GTEST_SKIP() << "no display: run under Xvfb for the window tests";
    }

    void Open(int width, int height) {
        AppOptions o;
        o.width = width;
        o.height = height;
        o.fps = 60;
        o.fixedStep = true;
        o.noLog = true;
        // Cleared before adding, because the screenshot test calls Open three times with no
        // TearDown in between.
        Resources::ClearOverlays();
        Resources::AddDefaultOverlays();
        app = std::make_unique<Application>(o);
        InstallEngineSystems(*app);
        Random::InitState(5);
        World& world = app->world();
        GameObject* cat = world.ActiveScene().CreateGameObject("Catalogue");
        cat->AddComponent<WeaponManager>();
        cat->AddComponent<CharacterManager>();
        // The catalogue is made before the map is loaded and has to outlive that scene change.
        DontDestroyOnLoad(cat);
        // One frame lets the catalogue start, which is when it reads the profile's ownership,
        // before the player exists.
        Frames(1);
        // The map without its match: the test brings its own player and controls.
        SceneManager::Current()->leftOutRoots = MatchScene::MatchRoots();
        Scene& map = SceneManager::Current()->LoadSceneNow("Demo 1");
        MapInfo* info = nullptr;
        // The first root that yields a MapInfo wins; later roots are passed over.
        for (GameObject* root : map.Roots())
            if (!info) info = root->GetComponentInChildren<MapInfo>();
        ASSERT_NE(info, nullptr);
        Transform* spawn = info->FirstSpawnPoint();
        // A map without a spawn point puts the player at the origin, unrotated.
        player = Instantiate("templates/player/Player", spawn ? spawn->GetPosition() : Vector3(0),
                             spawn ? spawn->GetRotation() : Quaternion(1, 0, 0, 0));
        input = player->AddComponent<InputControl>();
        input->SetPlayer(player->AddComponent<controls_test::Holder>());
        // The bridge copies the input record into the walker on its updates. Without it moveY
        // would still change, but the body would not walk.
        auto* bridge = player->AddComponent<controls_test::MovementBridge>();
        bridge->input = input;
        bridge->walker = player->GetComponent<FirstPersonController>();
        GameObject* root = &player->transform().Find("Main Camera/WeaponRoot")->gameObject();
        rack =
            Instantiate("templates/player/WeaponRack", Vector3(0), Quaternion(1, 0, 0, 0), &root->transform())
                ->GetComponent<PlayerWeapons>();
        controls = Instantiate("UIInterface/hud/TouchControls");
        // The HUD above the controls, as a match shows them: its panels must leave the buttons free.
        hud = Instantiate("UIInterface/hud/GameHUD");
        chooser = Instantiate("UIInterface/hud/WeaponChooseInGame");
        GameObject* g = world.ActiveScene().CreateGameObject("GameManager");
        // Kept inactive while the component is added, so the chooser is already assigned when the
        // manager becomes active.
        g->SetActive(false);
        g->AddComponent<GameManager>()->weaponChooseInGame = chooser;
        g->SetActive(true);
        // 130 frames are about 2.17 s of the fixed clock, enough to get past the rack's settling
        // time before a test switches weapons or fires.
        Frames(130);
    }
    // The application goes first, while the overlays are still in place. After a skipped SetUp it
    // is null, and the reset does nothing.
    void TearDown() override {
        app.reset();
        Resources::ClearOverlays();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->RunFrame();
    }
    // SDL copies the event, so the caller's local may go out of scope. A result of 1 means it was
    // queued; it has no effect until a later frame reads the queue.
    static void Push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void KeyEvent(SDL_Keycode key, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        // Both the key code and the scancode are filled in, so code reading either one sees the
        // same key.
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        // The window is found through the current GL context, so Open must have run.
        e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        Push(e);
    }
    // SDL numbers the left button 1 and the right button 3. The default point is the centre of a
    // 1280 x 720 window.
    static void MouseButton(int button, bool down, int x = 640, int y = 360) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = static_cast<Uint8>(button);
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        Push(e);
    }
    // The travel is in xrel and yrel; the position stays at the centre, as mouse look needs only
    // the relative part.
    static void MouseMotion(int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        e.motion.x = 640;
        e.motion.y = 360;
        e.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        Push(e);
    }
    // A finger at a point given in window pixels.
    void Finger(Uint32 type, SDL_FingerID id, Vector2 at) {
        const Window* w = app->window();
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        // SDL gives touch positions as fractions of the window: x 950 in a drawable width of 1280
        // becomes about 0.742.
        e.tfinger.x = at.x / static_cast<float>(w->drawableWidth());
        e.tfinger.y = at.y / static_cast<float>(w->drawableHeight());
        e.tfinger.pressure = type == SDL_FINGERUP ? 0.f : 1.f;
        Push(e);
    }
    // Layout is brought up to date first, so the rectangle is the current one. The path must exist
    // below the controls root.
    Vector2 Centre(const std::string& path) const {
        Canvas::ForceUpdateCanvases();
        UiRect r =
            controls->transform().Find(path)->gameObject().GetComponent<RectTransform>()->GetScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // Held for a few frames: what each frame's input step made of it, OR-ed.
    template <class F>
    bool SeenWhile(int frames, F signal) {
        bool seen = false;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // Once seen, the signal is not asked again, but the loop runs on, so the same number
            // of frames passes either way.
            seen = seen || signal();
        }
        return seen;
    }
};

TEST_F(ControlsWindow, KeyboardAndMouseDriveTheSameControls) {
    Open(1280, 720);
    TouchKit* kit = TouchKit::Current();
    ASSERT_TRUE(kit->mouseLookEnabled());
    ASSERT_TRUE(kit->pointerCaptured()) << "the window takes the pointer for mouse look";

    // WASD moves.
    const Vector3 start = player->transform().GetPosition();
    KeyEvent(SDLK_w, true);
    // 40 frames are about 0.67 s, which also gives the body time to cover the distance checked
    // below.
    EXPECT_TRUE(SeenWhile(40, [&] { return input->moveY > 2.5f; }));
    KeyEvent(SDLK_w, false);
    Frames(2);
    EXPECT_EQ(input->moveY, 0);
    const Vector3 moved = player->transform().GetPosition() - start;
    // Only x and z count, so a change of height is not taken for walking.
    EXPECT_GT(glm::length(Vector2(moved.x, moved.z)), 0.5f) << "the body walked";
    KeyEvent(SDLK_a, true);
    EXPECT_TRUE(SeenWhile(3, [&] { return input->moveX < -2.5f; }));
    KeyEvent(SDLK_a, false);
    Frames(2);

    // Mouse look while captured.
    bool looked = false;
    // The look signal is read after each move of 12 pixels, and one positive reading is enough.
    for (int i = 0; i < 5; ++i) {
        MouseMotion(12, 0);
        Frames(1);
        looked = looked || input->lookX > 0;
    }
    EXPECT_TRUE(looked);

    // Left button fires, right button zooms.
    MouseButton(1, true);
    EXPECT_TRUE(SeenWhile(3, [&] { return input->fireHold; }));
    MouseButton(1, false);
    Frames(2);
    EXPECT_FALSE(input->fireHold);
    MouseButton(3, true);
    EXPECT_TRUE(SeenWhile(2, [&] { return input->zoomPress; }));
    MouseButton(3, false);
    Frames(2);

    // R, C, Space.
    struct KeyCase {
        SDL_Keycode key;
        const char* name;
        // A pointer to member lets one loop read a different bool of the same input record for
        // each key.
        bool InputControl::*signal;
    };
    for (const KeyCase& c :
         {KeyCase{SDLK_r, "R", &InputControl::reloadPress}, KeyCase{SDLK_c, "C", &InputControl::crouchHold},
          KeyCase{SDLK_SPACE, "Space", &InputControl::jumpPress}}) {
        SCOPED_TRACE(c.name);
        KeyEvent(c.key, true);
        EXPECT_TRUE(SeenWhile(2, [&] { return input->*c.signal; }));
        KeyEvent(c.key, false);
        // The release is taken in before the next key goes down, so one key cannot pass for
        // another.
        Frames(2);
    }

    // Escape gives the pointer back; the mouse then acts as a finger.
    KeyEvent(SDLK_ESCAPE, true);
    KeyEvent(SDLK_ESCAPE, false);
    Frames(3);
    EXPECT_FALSE(kit->pointerCaptured());
    const Vector2 fire = Centre("Fire");
    // With the pointer free, the position decides what is pressed, so the click has to land on the
    // button. The earlier clicks at the window centre fired only because the pointer was captured.
    MouseButton(1, true, static_cast<int>(fire.x), static_cast<int>(fire.y));
    EXPECT_TRUE(SeenWhile(2, [&] { return input->fireHold; })) << "a click on the fire button is a tap";
    MouseButton(1, false, static_cast<int>(fire.x), static_cast<int>(fire.y));
    Frames(2);
    EXPECT_FALSE(input->fireHold);
}

TEST_F(ControlsWindow, AGamepadDrivesTheSameControls) {
    Open(1280, 720);
    auto axis = [](SDL_GameControllerAxis a, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 7;
        e.caxis.axis = static_cast<Uint8>(a);
        e.caxis.value = value;
        Push(e);
    };
    auto button = [](SDL_GameControllerButton b, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 7;
        e.cbutton.button = static_cast<Uint8>(b);
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        Push(e);
    };
    // Left stick forward (SDL's y points down), right stick to the right, right trigger in.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 30000);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // The three conditions are joined inside the signal, so a single frame has to show all of them
    // together.
    EXPECT_TRUE(SeenWhile(3, [&] { return input->moveY > 2.5f && input->lookX > 0 && input->fireHold; }));
    // A stick or trigger keeps its last reported value until another event arrives, so each one is
    // sent back to zero.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    Frames(2);
    EXPECT_EQ(input->moveY, 0);
    EXPECT_FALSE(input->fireHold);
    button(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(SeenWhile(2, [&] { return input->jumpPress; }));
    button(SDL_CONTROLLER_BUTTON_A, false);
    Frames(2);
    // The med-kit shoulder acts as the on-screen med-kit button.
    ArchiveData::GetInstance().SetHealthNum(1);
    auto* body = player->GetComponent<FPSPlayer>();
    // Starting from 60, the expected 110 means the kit gave 50, and the stock of 1 must drop to 0.
    body->hitPoints = 60;
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    Frames(2);
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
    Frames(1);
    EXPECT_FLOAT_EQ(body->hitPoints, 110);
    EXPECT_EQ(ArchiveData::GetInstance().GetHealthNum(), 0);
}

TEST_F(ControlsWindow, ThreeFingersMoveLookAndFireAtOnce) {
    Open(1280, 720);
    const Vector2 stick = Centre("moveJoystick/Base");
    const Vector2 look(950, 220);
    const Vector2 fire = Centre("Fire");
    // The finger ids keep the three touches apart; each id stays the same from down through motion
    // to up.
    Finger(SDL_FINGERDOWN, 11, stick);
    Finger(SDL_FINGERDOWN, 12, look);
    Finger(SDL_FINGERDOWN, 13, fire);
    Frames(1);
    bool all = false;
    // Offsets are measured from the starting points: at i = 3 the stick finger is 42 pixels up and
    // the look finger 27 to the right. Each pass therefore brings new travel, and the loop ends at
    // the first frame that shows all three signals.
    for (int i = 1; i <= 8 && !all; ++i) {
        Finger(SDL_FINGERMOTION, 11, stick + Vector2(0, -14.f * static_cast<float>(i)));
        Finger(SDL_FINGERMOTION, 12, look + Vector2(9.f * static_cast<float>(i), 0));
        Frames(1);
        all = input->moveY > 1.f && input->lookX > 0 && input->fireHold;
    }
    EXPECT_TRUE(all) << "moveY " << input->moveY << " lookX " << input->lookX << " fire " << input->fireHold;
    // All three lift at the look point, away from the stick and the fire button, yet both of those
    // must still let go.
    for (SDL_FingerID id : {11, 12, 13}) Finger(SDL_FINGERUP, id, look);
    Frames(2);
    EXPECT_FALSE(input->fireHold);
    EXPECT_EQ(input->moveY, 0);
}

TEST_F(ControlsWindow, ScreenshotsOfTheControlsOverAMap) {
    struct Shape {
        const char* name;
        int width, height;
    };
    // Next to the test binary's working folder (the build folder under ctest).
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    for (const Shape& s : {Shape{"16x9", 1280, 720}, Shape{"4x3", 1024, 768}, Shape{"21x9", 1680, 720}}) {
        SCOPED_TRACE(s.name);
        Open(s.width, s.height);
        ArchiveData::GetInstance().SetGrenadeNum(3);
        ArchiveData::GetInstance().SetHealthNum(2);
        // A thumb on the stick, so the ring and knob show where it landed.
        const Vector2 at(200, static_cast<float>(s.height) - 260);
        // The point is 200 pixels from the left and 260 above the bottom in every shape: y is 460
        // at height 720 and 508 at height 768.
        Finger(SDL_FINGERDOWN, 21, at);
        Frames(1);
        Finger(SDL_FINGERMOTION, 21, at + Vector2(40, -40));
        // The finger stays down for these 75 frames, 1.25 s, so the picture is taken with the
        // stick still held.
        Frames(75);
        PixelImage shot = app->window()->ReadPixels();
        shot.SavePng((dir / (std::string("controls-") + s.name + ".png")).string());
        // Every control lies inside the window.
        for (const char* c : kControls) {
            SCOPED_TRACE(c);
            Canvas::ForceUpdateCanvases();
            UiRect r =
                controls->transform().Find(c)->gameObject().GetComponent<RectTransform>()->GetScreenRect();
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_LE(r.x + r.width, static_cast<float>(s.width));
            EXPECT_LE(r.y + r.height, static_cast<float>(s.height));
        }
        // No HUD button lies over a control (the HUD is drawn on top and would take its touches).
        for (const char* hudButton : {"Button_Weapon", "Button_Set", "Button_Info"}) {
            Transform* b = FindDeep(hud->transform(), hudButton);
            // A missing or hidden button cannot take touches, so it is passed over.
            if (!b || !b->gameObject().activeInHierarchy()) continue;
            const UiRect h = b->gameObject().GetComponent<RectTransform>()->GetScreenRect();
            for (const char* c : kControls) {
                const UiRect r = controls->transform()
                                     .Find(c)
                                     ->gameObject()
                                     .GetComponent<RectTransform>()
                                     ->GetScreenRect();
                // Two rectangles are apart when one ends before the other begins on either axis.
                // Shared edges count as apart: a control spanning x 1000 to 1100 does not overlap
                // a button starting at 1100.
                const bool apart = r.x >= h.x + h.width || h.x >= r.x + r.width || r.y >= h.y + h.height ||
                                   h.y >= r.y + r.height;
                EXPECT_TRUE(apart) << hudButton << " covers " << c;
            }
        }
        Finger(SDL_FINGERUP, 21, at);
        Frames(1);
        // Done in one shape only, the one whose centre matches the default point of MouseButton.
        if (s.width == 1280) {
            // Through the scope of a rifle that cannot move zoomed, then the weapon chooser.
            rack->SetHaveWeapon(11, true);
            // The weapon is marked as carried before it is selected. The 80 frames after it, about
            // 1.33 s, let the switch finish before the zoom click.
            rack->SelectWeapon(11);
            Frames(80);
            MouseButton(3, true);
            Frames(1);
            MouseButton(3, false);
            Frames(40);
            ASSERT_TRUE(controls->GetComponent<ChangeControlMotion>()->lookPadFullScreen());
            app->window()->ReadPixels().SavePng((dir / "controls-scope.png").string());
            // The zoom outlasted the release of the first click, so a second click is sent to
            // leave it before the chooser is opened.
            MouseButton(3, true);
            Frames(1);
            MouseButton(3, false);
            Frames(5);
            // Press and release are queued together and read in the same frame; the chooser must
            // open all the same.
            KeyEvent(SDLK_q, true);
            KeyEvent(SDLK_q, false);
            Frames(10);
            ASSERT_TRUE(chooser->activeSelf());
            EXPECT_FALSE(TouchKit::Current()->pointerCaptured()) << "the mouse is free to choose";
            app->window()->ReadPixels().SavePng((dir / "chooser.png").string());
        }
        // Closed before the next shape. Open builds the new Application before its assignment
        // would drop the old one, so without this two would exist at once.
        app.reset();
    }
}

}  // namespace
