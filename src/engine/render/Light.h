#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A directional light shining along its object's forward. The renderer uses the first enabled
// one (in the order lights were enabled); without any, surfaces get only the ambient light.
// Content fields: color, intensity.
class Light : public Component {
public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;

    ~Light() override;
    void Configure(ConfigReader& config) override;
    void OnEnable() override;
    void OnDisable() override;

    // The direction the light travels, in world space.
    Vector3 Direction() const;
    static Light* Main();
};

}  // namespace engine
