#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One event of the window system, in the engine's own terms so that listeners (the input kit,
// the game, tests and the autopilot that inject events) never see SDL. Coordinates are drawable
// pixels with the origin at the top-left corner, the same space as Screen::width()/height().
struct InputEvent {
    enum class Type {
        Quit,         // the window was closed (the run ends after this frame)
        Resized,      // x, y: the new drawable width and height
        FocusLost,    // the application is paused (window lost focus, app sent to the background)
        FocusGained,  // the application resumes
        KeyDown,      // key, scancode, keyName, repeat
        KeyUp,
        TextInput,    // text: UTF-8 of typed characters
        PointerDown,  // pointerKind, pointerId, button, x, y, pressure
        PointerUp,
        PointerMove,        // also dx, dy: motion since the last move of this pointer
        Wheel,              // dx, dy: scroll steps (y positive away from the user)
        GamepadButtonDown,  // device, button, control
        GamepadButtonUp,
        GamepadAxis,   // device, axis, control, axisValue in -1..1
        GamepadAdded,  // device
        GamepadRemoved,
    };
    enum class PointerKind { Mouse, Touch };

    Type type = Type::Quit;
    uint32_t timeMs = 0;

    // Pointers: the mouse is pointer 0 of kind Mouse with `button` 1 left, 2 middle, 3 right;
    // each finger of a touch screen is its own pointer of kind Touch (touches are never also
    // reported as mouse events).
    PointerKind pointerKind = PointerKind::Mouse;
    int64_t pointerId = 0;
    int button = 0;
    float x = 0, y = 0;
    float dx = 0, dy = 0;
    float pressure = 0;

    // Keys: `key` is the layout-dependent key code (printable keys: their lower-case character;
    // others as SDL numbers them), `scancode` the physical key (USB usage id, layout-independent,
    // e.g. 26 is the key labelled W on a QWERTY keyboard), `keyName` a readable name such as "W",
    // "Left", "Escape" or "AC Back" (the device back key).
    int key = 0;
    int scancode = 0;
    std::string keyName;
    bool repeat = false;
    // An Alt key was held with this key (Alt+Enter switches full screen).
    bool alt = false;
    std::string text;

    // Gamepads: `device` identifies the pad while it is connected; `control` is the standard
    // name of the button or axis ("a", "back", "dpleft", "leftx", "righttrigger").
    int device = 0;
    int axis = 0;
    float axisValue = 0;
    std::string control;
};

}  // namespace engine
