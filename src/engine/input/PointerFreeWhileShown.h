#pragma once

#include "engine/core/Component.h"

namespace engine {

// Put on a panel that takes clicks (a chooser, a settings panel, a results screen): while its
// object is active and enabled, the touch kit keeps the mouse pointer free for clicking, and mouse
// look takes it back when the panel goes. No kit, no effect.
class PointerFreeWhileShown : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
