#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"

namespace engine {

// A perspective camera looking along its transform's forward (+Z), up along its +Y. The math
// (projection, world <-> screen, rays) needs no GL context, so headless runs and tests get the
// same answers as a window.
//
// Conventions:
//   - Screen points are pixels with the origin at the bottom-left corner of the screen (x right,
//     y up); z is the distance in world units along the camera's forward from the camera. A
//     point behind the camera has a negative z (its x and y are then mirrored and meaningless).
//   - Viewport points are 0..1 across the camera's own rect, also bottom-left origin.
//   - worldToCameraMatrix follows OpenGL: camera space looks down -Z, so it is the inverse of
//     the camera's pose followed by a flip of Z. projectionMatrix is the OpenGL one (depth
//     -1..1), so projectionMatrix * worldToCameraMatrix is the clip transform the renderer uses.
// The screen size is shared by every camera and set by whoever owns the window (1280x720 until
// then, so headless code has a plausible screen).
class Camera : public Component {
public:
    enum class ClearFlags { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

    // Vertical field of view in degrees.
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Cameras render in increasing depth; a later one with Depth clear draws over the earlier.
    float depth = 0;
    // Skybox clears to the scene's sky colour (RenderSettings), SolidColor to backgroundColor.
    ClearFlags clearFlags = ClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Bit i set: objects on layer i are drawn.
    uint32_t cullingMask = 0xffffffffu;
    // Normalized viewport rect on the screen: x, y (bottom-left), width, height.
    Vector4 rect{0, 0, 1, 1};

    ~Camera() override;
    void Configure(ConfigReader& config) override;
    void OnEnable() override;
    void OnDisable() override;

    // The first enabled camera (in the order cameras were enabled) whose object is tagged
    // "MainCamera"; null when there is none.
    static Camera* main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& allCameras();

    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4 projectionMatrix() const;
    Matrix4 worldToCameraMatrix() const;
    Matrix4 cameraToWorldMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // z of the input is the distance along the camera's forward.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // A ray from the near plane through the point (z of the input is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

private:
    static int s_screenWidth;
    static int s_screenHeight;
};

}  // namespace engine
