/*
 * Turns a camera's lens settings and its object's pose into view and projection matrices, and
 * converts points between world, viewport and screen space. Viewport space is the hub: screen
 * conversions and screen rays first pass through it, so the camera's rect is applied in just two
 * places. Enabling and disabling keep the camera in a shared active set, which the main camera
 * lookup searches. Pixel sizes derive from one static screen size shared by all cameras.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/render/ActiveSet.h"

namespace engine {

REGISTER_COMPONENT(Camera);

int Camera::s_screenWidth = 1280;
int Camera::s_screenHeight = 720;

// Leaving the set twice is harmless, since Remove ignores an absent item.
Camera::~Camera() {
    ActiveSet<Camera>::Remove(this);
}

void Camera::Configure(ConfigReader& config) {
    config.Field("fieldOfView", fieldOfView);
    config.Field("nearClipPlane", nearClipPlane);
    config.Field("farClipPlane", farClipPlane);
    config.Field("depth", depth);
    if (config.Has("clearFlags") && config.Raw()["clearFlags"].is_string()) {
        config.Consume("clearFlags");
        const std::string name = config.Raw()["clearFlags"].get<std::string>();
        static const std::pair<const char*, ClearFlags> kNames[] = {{"Skybox", ClearFlags::Skybox},
                                                                    {"SolidColor", ClearFlags::SolidColor},
                                                                    {"Depth", ClearFlags::Depth},
                                                                    {"Nothing", ClearFlags::Nothing}};
        auto it =
            std::find_if(std::begin(kNames), std::end(kNames), [&](auto& p) { return name == p.first; });
        // The dereference below relies on Fail not returning, because an unknown name leaves the
        // iterator at the end.
        if (it == std::end(kNames))
            config.Fail("clearFlags", "expected Skybox, SolidColor, Depth or Nothing");
        clearFlags = it->second;
    } else {
        config.Field("clearFlags", clearFlags);
    }
    config.Field("backgroundColor", backgroundColor);
    config.Field("cullingMask", cullingMask);
    config.Field("rect", rect);
    // Checked once all fields are read, so defaults count too: setting only farClipPlane to 0.2
    // fails against the default near plane of 0.3.
    if (nearClipPlane <= 0 || farClipPlane <= nearClipPlane)
        config.Fail("nearClipPlane", "clip planes need 0 < near < far");
    if (fieldOfView <= 0 || fieldOfView >= 180)
        config.Fail("fieldOfView", "expected degrees between 0 and 180");
}

void Camera::OnEnable() {
    ActiveSet<Camera>::Add(this);
}
void Camera::OnDisable() {
    ActiveSet<Camera>::Remove(this);
}

Camera* Camera::main() {
    for (Camera* c : ActiveSet<Camera>::All())
        if (c->isActiveAndEnabled() && !c->IsDestroyed() &&
            c->gameObject().CompareTag(LayerTable::kMainCameraTag))
            return c;
    return nullptr;
}

// This is the live list, so enabling or disabling a camera while iterating over it can invalidate
// the iteration.
const std::vector<Camera*>& Camera::allCameras() {
    return ActiveSet<Camera>::All();
}

// The floor of 1 keeps a zero-sized window from giving a zero screen dimension.
void Camera::SetScreenSize(int width, int height) {
    s_screenWidth = std::max(1, width);
    s_screenHeight = std::max(1, height);
}
int Camera::ScreenWidth() {
    return s_screenWidth;
}
int Camera::ScreenHeight() {
    return s_screenHeight;
}

// Rounds to whole pixels but never below 1, because aspect and ScreenToViewportPoint divide by the
// result.
int Camera::pixelWidth() const {
    return std::max(1, static_cast<int>(std::lround(rect.z * s_screenWidth)));
}
int Camera::pixelHeight() const {
    return std::max(1, static_cast<int>(std::lround(rect.w * s_screenHeight)));
}
float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4 Camera::projectionMatrix() const {
    return glm::perspective(fieldOfView * math::kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Matrix4 Camera::cameraToWorldMatrix() const {
    // Scale is ignored: a camera's view never stretches with its object.
    return glm::translate(Matrix4(1.f), transform().GetPosition()) *
           glm::mat4_cast(transform().GetRotation());
}

Matrix4 Camera::worldToCameraMatrix() const {
    // The inverse pose leaves forward as +Z; the flip then puts a point 5 units ahead at z = -5,
    // as the projection expects.
    return glm::scale(Matrix4(1.f), Vector3(1, 1, -1)) * glm::inverse(cameraToWorldMatrix());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
    Vector4 clip = projectionMatrix() * view;
    float w = clip.w;
    // On the camera plane the projection is undefined; keep the sign so "behind" stays readable.
    if (std::abs(w) < 1e-7f) w = w < 0 ? -1e-7f : 1e-7f;
    // Maps clip -1..1 to 0..1 and undoes the Z flip, so distance ahead is positive.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    // With rect (0.5, 0, 0.5, 1) on 1280x720, viewport (0.5, 0.5) gives x = 640 + 320 = 960 and y
    // = 360.
    return {rect.x * s_screenWidth + v.x * pixelWidth(), rect.y * s_screenHeight + v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    return {(s.x - rect.x * s_screenWidth) / pixelWidth(), (s.y - rect.y * s_screenHeight) / pixelHeight(),
            s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const float tanHalf = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
    const float d = v.z;
    // Built in the unflipped camera space, where +Z is forward, to match cameraToWorldMatrix. At
    // 60 degrees, viewport (0.5, 1, 10) gives x = 0 and y = 10 * 0.577 = 5.77.
    Vector4 local((v.x * 2 - 1) * d * tanHalf * aspect(), (v.y * 2 - 1) * d * tanHalf, d, 1);
    return Vector3(cameraToWorldMatrix() * local);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    // The near distance replaces the input z, so a screen point with z = 0 still gives a usable
    // direction.
    Vector3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    Vector3 dir = onNear - transform().GetPosition();
    float len = glm::length(dir);
    return {onNear, len > 0 ? dir / len : transform().Forward()};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
