#pragma once

#include <string>

namespace engine {
class World;
}

// What the menu's window controller (UIMainController) has open: its top main window and its
// top popup, by UIType name, "none" where nothing is open.
struct OpenWindows {
    std::string main = "none";
    std::string popup = "none";

    // Reads the window controller of `world`; a world without one reads as none none. The window
    // framework is not part of this build yet, so no scene can hold a controller; one that turns
    // up all the same is refused (std::logic_error) rather than read as none.
    static OpenWindows Of(engine::World& world);
};
