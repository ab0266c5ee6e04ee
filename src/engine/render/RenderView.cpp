/*
 * Collects a camera's matrices, axes, frustum planes, scene settings and lights into one struct,
 * so that drawing code can read them without asking the camera again. For fills everything in a
 * single pass; SphereVisible then tests bounds against the stored planes. The result is a
 * snapshot: later changes to the camera or lights do not reach it.
 */
#include "engine/render/RenderView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"

namespace engine {

RenderView RenderView::For(const Camera& camera) {
    RenderView v;
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    v.viewProjection = v.projection * v.view;
    const Transform& t = camera.transform();
    v.cameraPosition = t.GetPosition();
    const Quaternion rot = t.GetRotation();
    v.cameraRight = rot * math::kRight;
    v.cameraUp = rot * math::kUp;
    v.cameraForward = rot * math::kForward;
    v.cullingMask = camera.cullingMask;
    // Rows of the clip transform give the frustum planes (Gribb and Hartmann).
    const Matrix4& m = v.viewProjection;
    // glm indexes a matrix by column first, so a row has to be gathered across the four columns.
    auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when -w <= x <= w in clip space, so w + x and w - x must both be at least
    // 0; the same holds for y and z.
    const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
        // Unit normals turn the plane equation into a distance in world units, which SphereVisible
        // needs to compare with a radius.
        float len = glm::length(Vector3(planes[i]));
        v.planes[i] = len > 0 ? planes[i] / len : planes[i];
    }
    v.settings = RenderSettings::Current();
    v.ambient = {v.settings.ambientLight.r, v.settings.ambientLight.g, v.settings.ambientLight.b};
    const Color ground = v.settings.GroundLight(), horizon = v.settings.SkyHorizon();
    v.groundLight = {ground.r, ground.g, ground.b};
    v.skyZenith = {v.settings.skyColor.r, v.settings.skyColor.g, v.settings.skyColor.b};
    v.skyHorizon = {horizon.r, horizon.g, horizon.b};
    v.farClip = camera.farClipPlane;
    // Without a main light the struct's defaults stay: a black colour, so no sunlight.
    if (Light* light = Light::Main()) {
        v.lightDirection = glm::normalize(light->Direction());
        v.lightColor = Vector3(light->color.r, light->color.g, light->color.b) * light->intensity;
    }
    // Lamps that can light anything within fog's reach (or the far plane) of the camera.
    const float reach = v.settings.fog ? std::min(v.farClip, v.settings.fogEndDistance) : v.farClip;
    // The limit passed here is also the size of the arrays filled below, so the two must change
    // together.
    for (Light* l : Light::PointsNear(v.cameraPosition, reach, kMaxPointLights)) {
        const size_t i = v.pointLights++;
        v.pointPosition[i] = l->transform().GetPosition();
        v.pointColor[i] = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
        v.pointRange[i] = l->range;
    }
    return v;
}

// Rejects a sphere only when it lies wholly beyond one plane: 2 units outside, radius 1 is culled
// and radius 3 is kept. A sphere near a corner of the frustum may pass though it is out of view,
// which costs a draw but loses nothing.
bool RenderView::SphereVisible(const Vector3& c, float radius) const {
    for (const Vector4& p : planes)
        if (glm::dot(Vector3(p), c) + p.w < -radius) return false;
    return true;
}

}  // namespace engine
