#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;

// Everything a pass needs to know about the camera it draws for, computed once per camera.
struct RenderView {
    Matrix4 view{1.f};
    Matrix4 projection{1.f};
    Matrix4 viewProjection{1.f};
    Vector3 cameraPosition{0, 0, 0};
    Vector3 cameraRight{1, 0, 0};
    Vector3 cameraUp{0, 1, 0};
    Vector3 cameraForward{0, 0, 1};
    uint32_t cullingMask = 0xffffffffu;
    // World-space planes (normal xyz pointing inside, w offset) of the view frustum.
    Vector4 planes[6];
    // The direction light travels; lightColor already carries the intensity.
    Vector3 lightDirection{0, -1, 0};
    Vector3 lightColor{0, 0, 0};
    Vector3 ambient{0.4f, 0.4f, 0.4f};
    // Ambient from below (the ground's bounce), blended with `ambient` by the surface's facing.
    Vector3 groundLight{0.25f, 0.22f, 0.2f};
    Vector3 skyZenith{0.53f, 0.68f, 0.85f};
    Vector3 skyHorizon{0.75f, 0.82f, 0.9f};
    // Point lights near the camera: position, colour times intensity, range.
    static constexpr size_t kMaxPointLights = 8;
    size_t pointLights = 0;
    Vector3 pointPosition[kMaxPointLights];
    Vector3 pointColor[kMaxPointLights];
    float pointRange[kMaxPointLights] = {};
    float farClip = 1000;
    RenderSettings::Values settings;

    static RenderView For(const Camera& camera);
    bool SphereVisible(const Vector3& centre, float radius) const;
};

}  // namespace engine
