#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A light. Directional lights shine along their object's forward; the renderer uses the first
// enabled one (in the order lights were enabled) as the sun, with a shadow map, and without any
// surfaces get only the ambient light. Point lights (lamps) shine from their object's position
// out to `range` metres, fading to nothing there; the renderer lights each frame with the few
// nearest the camera.
// Content fields: kind ("Directional", "Point"), color, intensity, range.
class Light : public Component {
public:
    enum class Type { Directional = 0, Point = 1 };

    Type type = Type::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    float range = 10;

    ~Light() override;
    void Configure(ConfigReader& config) override;
    void OnEnable() override;
    void OnDisable() override;

    // The direction the light travels, in world space.
    Vector3 Direction() const;
    // The first enabled directional light.
    static Light* Main();
    // Enabled point lights that reach within `radius` of `position`, nearest first, at most `max`.
    static std::vector<Light*> PointsNear(const Vector3& position, float radius, size_t max);
};

}  // namespace engine
