#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Scene-wide look: ambient light (from the sky above and the ground below), fog, the sky that
// Skybox cameras show (skyColor overhead fading to skyHorizon) and the exposure of the tone
// mapping. A scene sets them by carrying one RenderSettings component; the first enabled one
// wins, and the defaults below apply when a scene has none.
// Content fields: ambientLight, groundLight, skyColor, skyHorizon, exposure, fog, fogMode
// ("Linear", "Exponential", "ExponentialSquared"), fogColor, fogStartDistance, fogEndDistance,
// fogDensity. Without groundLight the ground gives a darker, warmer share of ambientLight; without
// skyHorizon the horizon is the fog colour (with fog) or a paler sky.
class RenderSettings : public Component {
public:
    enum class FogMode { Linear = 0, Exponential = 1, ExponentialSquared = 2 };

    struct Values {
        Color ambientLight{0.42f, 0.45f, 0.5f, 1};
        Color skyColor{0.53f, 0.68f, 0.85f, 1};
        bool hasGroundLight = false;
        Color groundLight{0, 0, 0, 1};
        bool hasSkyHorizon = false;
        Color skyHorizon{0, 0, 0, 1};
        float exposure = 1;
        bool fog = false;
        FogMode fogMode = FogMode::Linear;
        Color fogColor{0.6f, 0.66f, 0.72f, 1};
        float fogStartDistance = 30;
        float fogEndDistance = 150;
        float fogDensity = 0.01f;

        // How much of a surface's own colour survives at `depth` (1 = no fog), the distance along
        // the camera's view axis, as the renderer measures it.
        float FogFactor(float depth) const;
        Color GroundLight() const;
        Color SkyHorizon() const;
    };

    Values values;

    ~RenderSettings() override;
    void Configure(ConfigReader& config) override;
    void OnEnable() override;
    void OnDisable() override;

    // The values in force: the first enabled component's, or the defaults.
    static const Values& Current();
};

}  // namespace engine
