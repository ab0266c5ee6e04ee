#pragma once

#include "engine/core/Component.h"

namespace engine {

// A cover spot placed by content: the object stands where an agent hides, facing the wall
// that hides it. Known to the world's AISystem while enabled.
class CoverPoint : public Component {
public:
    // The wall hides a standing agent.
    bool high = true;

    void Configure(ConfigReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int markId_ = 0;
};

}  // namespace engine
