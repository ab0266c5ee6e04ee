#pragma once

#include <string>

// What the menu's window controller (UIMainController) has open: its top main window and its
// top popup, by UIType name, "none" where nothing is open. A scene without a controller (the
// start-up scene, a match) reads as none none.
struct OpenWindows {
    std::string main = "none";
    std::string popup = "none";

    static OpenWindows Now();
};
