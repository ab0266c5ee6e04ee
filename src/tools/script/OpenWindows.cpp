/*
 * Reads the menu's open windows at one moment; a name stays "none" when there is no controller or
 * nothing of that kind is open.
 */
#include "tools/script/OpenWindows.h"

#include "frontend/windows/UIMainController.h"
#include "frontend/windows/UIType.h"

OpenWindows OpenWindows::Now() {
    OpenWindows open;
    const UIMainController* controller = UIMainController::instance;
    if (!controller) return open;
    if (const UIType top = controller->GetCurrentUIType(); top != UIType::UnKnown)
        open.main = std::string(UITypeName(top));
    // The emptiness check comes first because back() on an empty stack is undefined.
    if (!controller->httpWindowStack().empty())
        open.popup = std::string(UITypeName(controller->httpWindowStack().back()));
    return open;
}
