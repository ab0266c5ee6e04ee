#pragma once

#include "engine/core/Component.h"

namespace engine {
class Button;
}

// A button that opens the more-games page (nothing when there is none).
class MoreGameBtn : public engine::Component {
public:
    // Needs a Button on its own object.
    void Awake() override;

private:
    engine::Button* _moreGameBtn = nullptr;
};
