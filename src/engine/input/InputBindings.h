#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The desktop bindings of the touch kit, as content: which keys, mouse buttons and gamepad
// controls hold which kit button, and which sticks and mouse motion drive which axis control.
//
// File layout (assets/input/bindings.json):
//   "keys":    { "<key name>": "<button>", ... }   key names as InputEvent::keyName gives them,
//              matched without regard to case ("W", "Space", "Tab", "Escape", "AC Back")
//   "mouse":   { "buttons": { "1": "Fire", "3": "Zoom" },        1 left, 2 middle, 3 right
//                "look": "<axis control>", "pixelsPerUnit": p,     mouse motion of p pixels in
//                                                                  one frame is a full deflection
//                                                                  of the look control
//                "wheelUp": "<button>", "wheelDown": "<button>" }  one wheel step presses the
//              button for one frame
//   "gamepad": { "deadzone": d,                       radial, on each stick's pair of axes
//                "sticks":   [ { "x": "leftx", "y": "lefty", "control": "moveJoystick",
//                                "scale": 1 } ],
//                "triggers": [ { "axis": "righttrigger", "button": "Fire",
//                                "press": 0.5, "release": 0.3 } ],
//                "buttons":  { "a": "Jump", ... } }    SDL's standard control names
//   "releasePointerKey": "<key name>"                  gives the captured pointer back
// Every section is optional; anything else in the file is refused.
struct InputBindings {
    struct Stick {
        std::string xAxis, yAxis, control;
        // Multiplies the stick's value (after the dead zone): a look stick is held for many
        // frames, where a finger's motion comes in short strokes.
        float scale = 1;
    };
    struct Trigger {
        std::string axis, button;
        // Held from `press` upwards until the value falls below `release`, so a trigger resting
        // near the threshold does not flicker.
        float press = 0.5f;
        float release = 0.3f;
    };

    // Lower-case key name -> button.
    std::map<std::string, std::string> keys;
    std::map<int, std::string> mouseButtons;
    std::string mouseLook;
    float mousePixelsPerUnit = 20;
    // Buttons a step of the wheel away from the user (up) or towards him (down) taps; empty: none.
    std::string wheelUp, wheelDown;
    float gamepadDeadzone = 0.15f;
    std::vector<Stick> sticks;
    std::vector<Trigger> triggers;
    std::map<std::string, std::string> gamepadButtons;
    std::string releasePointerKey = "escape";

    // Throws ContentError naming `file` and the faulty entry.
    static InputBindings FromJson(const nlohmann::json& j, const std::string& file);
    // Loads an asset through Resources ("input/bindings").
    static InputBindings Load(const std::string& asset);

    // The button of a key name; empty when unbound.
    const std::string& ButtonForKey(const std::string& keyName) const;
    // The other way round, for whoever presses keys on a player's behalf: the lower-case name of a
    // key holding `button` (the shortest, so letters come before arrows; then alphabetical), or
    // empty; and the mouse button holding it (the lowest number), or 0.
    std::string KeyForButton(const std::string& button) const;
    int MouseButtonFor(const std::string& button) const;
    static std::string LowerCase(const std::string& s);
};

}  // namespace engine
