#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "frontend/windows/UIType.h"

class UIBaseWindow;

// One layer of the menu's windows ("UIRootBack", "UIRootFront" or "UIRootHelp"): the windows
// shown in it, most recent on top, their holders parented under the layer's object. The layers'
// order on screen is their order in the scene.
class GameUIRoot : public engine::Component {
public:
    // Gets the window (creating it on first use), pushes it on this layer's stack and moves its
    // holder here as the last child (drawn over the layer's other children). With `onEnter` the
    // holder is shown and the window opens (OnWindowEnable); otherwise its visibility stays.
    UIBaseWindow* Push(UIType type, bool onEnter);
    // Nothing on an empty stack. Else pops the top window and moves its holder to child
    // position 1 of its layer (behind the others); with `onExit` the window closes
    // (OnWindwoDisable, which hides the holder after its animation). Returns the window, null
    // when there was none or it was destroyed meanwhile.
    UIBaseWindow* Pop(bool onExit);

    // Bottom first; entries whose window was destroyed read as null.
    const std::vector<engine::Ref<UIBaseWindow>>& windowStack() const { return windowStack_; }
    bool empty() const { return windowStack_.empty(); }

private:
    std::vector<engine::Ref<UIBaseWindow>> windowStack_;
};
