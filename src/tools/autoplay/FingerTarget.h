#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class TouchKit;
}  // namespace engine

// What a finger that goes down at a screen point lands on, in the terms a desktop player's input
// has for it (the kit's bindings): the movement stick, the mouse-look pad, an on-screen button a
// mouse button or a key holds, or anything else (a UI panel: chooser rows, the respawn button,
// the video's close button, results and cards), which only a click reaches.
struct FingerTarget {
    enum class Kind { Stick, Look, MouseButton, Key, Panel };

    Kind kind = Kind::Panel;
    // Some UI lies under the point (false: bare screen).
    bool onUi = false;
    // The on-screen control landed on (its object and kit name); null / empty for a panel.
    engine::Ref<engine::GameObject> control;
    std::string controlName;
    // Kind::MouseButton: 1 left, 2 middle, 3 right.
    int mouseButton = 0;
    // Kind::Key: the lower-case key name as the bindings write it.
    std::string key;

    // The top-most UI under `at` decides, as it would for a touch.
    static FingerTarget At(const engine::TouchKit& kit, const engine::Vector2& at);
};
