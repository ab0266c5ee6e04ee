/*
 * Loads a scene's light, sky and fog values and works out the ones content may leave out. Enabled
 * components sit in an ActiveSet, which Current searches for the values in force. The methods of
 * Values derive their results from the plain fields on each call, so a changed field takes effect
 * at once.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/ActiveSet.h"

namespace engine {

REGISTER_COMPONENT(RenderSettings);

float RenderSettings::Values::FogFactor(float depth) const {
    if (!fog) return 1;
    // Points behind the camera have negative depth, which would push the exponential modes above
    // 1.
    const float distance = std::max(0.f, depth);
    switch (fogMode) {
        case FogMode::Linear: {
            // An empty or reversed range would divide by zero or flip the fade, so it becomes a
            // hard edge: with both distances at 30, depth 29 is clear and depth 30 is all fog.
            if (fogEndDistance <= fogStartDistance) return distance < fogStartDistance ? 1.f : 0.f;
            // With start 30 and end 150, depth 90 gives 60 / 120 = 0.5.
            return std::clamp((fogEndDistance - distance) / (fogEndDistance - fogStartDistance), 0.f, 1.f);
        }
        case FogMode::Exponential:
            return std::exp(-fogDensity * distance);
        case FogMode::ExponentialSquared: {
            float d = fogDensity * distance;
            // Squaring keeps near things clearer and hides far ones faster: at density 0.01, depth
            // 50 gives about 0.78 here against 0.61 in Exponential.
            return std::exp(-d * d);
        }
    }
    return 1;
}

Color RenderSettings::Values::GroundLight() const {
    if (hasGroundLight) return groundLight;
    // Blue loses the most, which warms the tint: the default ambient (0.42, 0.45, 0.5) becomes
    // about (0.26, 0.25, 0.25).
    return {ambientLight.r * 0.62f, ambientLight.g * 0.56f, ambientLight.b * 0.5f, 1};
}

Color RenderSettings::Values::SkyHorizon() const {
    if (hasSkyHorizon) return skyHorizon;
    if (fog) return fogColor;
    // Each channel moves 45 % of the way to white: 0.53 becomes 0.53 + 0.47 * 0.45, about 0.74.
    return {skyColor.r + (1 - skyColor.r) * 0.45f, skyColor.g + (1 - skyColor.g) * 0.45f,
            skyColor.b + (1 - skyColor.b) * 0.45f, 1};
}

RenderSettings::~RenderSettings() {
    ActiveSet<RenderSettings>::Remove(this);
}

void RenderSettings::Configure(ConfigReader& config) {
    config.Field("ambientLight", values.ambientLight);
    config.Field("skyColor", values.skyColor);
    // The flag is needed because black is a valid ground light and could not be told from a field
    // left unset.
    if (config.Has("groundLight")) {
        config.Field("groundLight", values.groundLight);
        values.hasGroundLight = true;
    }
    if (config.Has("skyHorizon")) {
        config.Field("skyHorizon", values.skyHorizon);
        values.hasSkyHorizon = true;
    }
    config.Field("exposure", values.exposure);
    if (values.exposure <= 0) config.Fail("exposure", "must be above 0");
    config.Field("fog", values.fog);
    // Mode names are matched here; a value that is not a string goes to Field below.
    if (config.Has("fogMode") && config.Raw()["fogMode"].is_string()) {
        config.Consume("fogMode");
        const std::string mode = config.Raw()["fogMode"].get<std::string>();
        if (mode == "Linear")
            values.fogMode = FogMode::Linear;
        else if (mode == "Exponential")
            values.fogMode = FogMode::Exponential;
        else if (mode == "ExponentialSquared")
            values.fogMode = FogMode::ExponentialSquared;
        else
            config.Fail("fogMode", "expected Linear, Exponential or ExponentialSquared");
    } else {
        config.Field("fogMode", values.fogMode);
    }
    config.Field("fogColor", values.fogColor);
    config.Field("fogStartDistance", values.fogStartDistance);
    config.Field("fogEndDistance", values.fogEndDistance);
    config.Field("fogDensity", values.fogDensity);
    if (values.fogDensity < 0) config.Fail("fogDensity", "cannot be negative");
}

void RenderSettings::OnEnable() {
    ActiveSet<RenderSettings>::Add(this);
}
void RenderSettings::OnDisable() {
    ActiveSet<RenderSettings>::Remove(this);
}

const RenderSettings::Values& RenderSettings::Current() {
    static const Values kDefaults;
    // The result refers into the component itself, so whoever needs the values beyond its lifetime
    // must copy them, as RenderView::For does.
    for (RenderSettings* s : ActiveSet<RenderSettings>::All())
        if (s->isActiveAndEnabled() && !s->IsDestroyed()) return s->values;
    return kDefaults;
}

}  // namespace engine
