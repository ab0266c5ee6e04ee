/*
 * Checks the camera's conversions between world, viewport and screen against trigonometry, along
 * with its clip matrices, sphere culling and the choice of main camera. The fixture builds a world
 * with one camera, and tests may turn it or change its lens before asking for points. Screen
 * points are in pixels from the bottom left, with the depth in front of the camera as z. With the
 * 60 degree lens, the view at depth d reaches d x tan(30) above and below the centre, and that
 * times the aspect to either side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderView.h"

using namespace engine;

namespace {

// A 60 degree camera on a 1280x720 screen, at (0, 1, -10) looking along +Z.
class CameraMath : public ::testing::Test {
protected:
    void SetUp() override {
        Camera::SetScreenSize(1280, 720);
        GameObject* go = world.ActiveScene().CreateGameObject("Camera");
        go->transform().SetPosition({0, 1, -10});
        camera = go->AddComponent<Camera>();
    }
    // The screen size belongs to the class, not to this camera, so it outlives the fixture's
    // world.
    void TearDown() override { Camera::SetScreenSize(1280, 720); }

    World world;
    Camera* camera = nullptr;
};

// Tangent of half the vertical field of view. At depth 10 it gives 5.77, half the visible height.
constexpr float kTan30 = 0.57735027f;
constexpr float kAspect = 1280.f / 720.f;

struct ScreenCase {
    const char* what;
    Vector3 world;
    Vector3 screen;
};

}  // namespace

TEST_F(CameraMath, WorldToScreenPointMatchesHandWorkedPositions) {
    // "Up and right" has depth 5 + 10 = 15, so half the height is 8.66 and half the width 15.40.
    // The point is 2.5 right of the axis and 1.25 above it: x = 640 + 2.5 / 15.40 x 640, about
    // 743.9, and y = 360 + 1.25 / 8.66 x 360, about 412.
    const std::vector<ScreenCase> cases = {
        {"straight ahead", {0, 1, 0}, {640, 360, 10}},
        {"top edge", {0, 1 + 10 * kTan30, 0}, {640, 720, 10}},
        {"bottom edge", {0, 1 - 10 * kTan30, 0}, {640, 0, 10}},
        {"right edge", {10 * kTan30 * kAspect, 1, 0}, {1280, 360, 10}},
        {"left half, farther", {-2.5f, 1, 5}, {640 - 2.5f / (15 * kTan30 * kAspect) * 640, 360, 15}},
        {"up and right",
         {2.5f, 2.25f, 5},
         {640 + 2.5f / (15 * kTan30 * kAspect) * 640, 360 + 1.25f / (15 * kTan30) * 360, 15}},
        {"on the near plane", {0, 1, -9.7f}, {640, 360, 0.3f}},
    };
    for (const auto& c : cases) {
        Vector3 s = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.what;
        EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.what;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f) << c.what;
    }
}

TEST_F(CameraMath, PointsBehindTheCameraHaveNegativeDepth) {
    // Depths are -10, -0.5 and -1. The sign of z is what tells a caller that a point is behind; x
    // and y alone cannot.
    const std::vector<Vector3> behind = {{0, 1, -20}, {3, 0, -10.5f}, {-50, 4, -11}};
    for (const Vector3& p : behind)
        EXPECT_LT(camera->WorldToScreenPoint(p).z, 0) << p.x << "," << p.y << "," << p.z;
    // Just in front of the camera plane is in front, even far off to the side.
    EXPECT_GT(camera->WorldToScreenPoint({100, 1, -9.99f}).z, 0);
}

TEST_F(CameraMath, TurningAndPitchingFollowTheWorldAxes) {
    // Yaw 90 looks along +X; its right hand is -Z.
    camera->transform().SetEulerAngles({0, 90, 0});
    Vector3 ahead = camera->WorldToScreenPoint({10, 1, -10});
    EXPECT_NEAR(ahead.x, 640, 0.05f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    // 5 units to the camera's left at depth 10, where half the width is 10.26: x = 640 - 5 / 10.26
    // x 640, about 328.
    Vector3 towardPlusZ = camera->WorldToScreenPoint({10, 1, -5});
    EXPECT_NEAR(towardPlusZ.x, 640 - 5 / (10 * kTan30 * kAspect) * 640, 0.05f);
    // Positive pitch looks down: a point straight ahead now sits above the centre.
    camera->transform().SetEulerAngles({20, 0, 0});
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, 360);
}

TEST_F(CameraMath, ScreenPointsRoundTripThroughTheWorld) {
    // Three non-zero angles and another field of view, so a conversion that dropped one of them
    // would not lead back to the same point.
    camera->transform().SetEulerAngles({12, -35, 5});
    camera->fieldOfView = 75;
    for (float x : {0.f, 100.f, 640.f, 1279.f})
        for (float y : {0.f, 333.f, 719.f})
            for (float depth : {0.3f, 4.f, 250.f}) {
                Vector3 world = camera->ScreenToWorldPoint({x, y, depth});
                Vector3 back = camera->WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, x, 0.02f);
                EXPECT_NEAR(back.y, y, 0.02f);
                // Float error grows with distance, so the tolerance does too: 0.025 at depth 250.
                EXPECT_NEAR(back.z, depth, depth * 1e-4f);
                // The ray through the screen point passes through every depth of it.
                Ray ray = camera->ScreenPointToRay({x, y, 0});
                EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
                // Finds the place on the ray nearest to the point, then measures the gap. The ray
                // starts on the near plane and may be slanted, so `along` is not the depth.
                Vector3 toPoint = world - ray.origin;
                float along = glm::dot(toPoint, ray.direction);
                EXPECT_NEAR(glm::length(ray.GetPoint(along) - world), 0, 1e-3f * std::max(1.f, depth));
            }
}

TEST_F(CameraMath, RayOriginStartsOnTheNearPlane) {
    Ray ray = camera->ScreenPointToRay({640, 360, 0});
    EXPECT_NEAR(ray.origin.z, -10 + camera->nearClipPlane, 1e-5f);
    EXPECT_NEAR(glm::length(ray.direction - Vector3(0, 0, 1)), 0, 1e-5f);
}

TEST_F(CameraMath, ViewportRectPlacesTheImageOnItsPartOfTheScreen) {
    // Position and size as fractions of the screen: the right half. The image is 640 wide with its
    // centre at 640 + 320 = 960, while viewport coordinates run from 0 to 1 inside the rectangle,
    // so the same point is at 0.5 there.
    camera->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_NEAR(camera->aspect(), 640.f / 720.f, 1e-6f);
    Vector3 s = camera->WorldToScreenPoint({0, 1, 0});
    EXPECT_NEAR(s.x, 960, 0.05f);
    Vector3 v = camera->WorldToViewportPoint({0, 1, 0});
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
}

TEST_F(CameraMath, ClipMatricesFollowOpenGLConventions) {
    camera->transform().SetEulerAngles({0, 30, 0});
    Matrix4 view = camera->worldToCameraMatrix();
    // The camera's own position must become the origin of camera space.
    Vector3 origin = Vector3(view * Vector4(0, 1, -10, 1));
    EXPECT_NEAR(glm::length(origin), 0, 1e-5f);
    // Forward in the world is -Z in camera space.
    Vector3 ahead =
        Vector3(view * Vector4(camera->transform().GetPosition() + camera->transform().Forward() * 5.f, 1));
    EXPECT_NEAR(ahead.z, -5, 1e-4f);
    EXPECT_NEAR(ahead.x, 0, 1e-4f);
    // Near and far planes land on depth -1 and 1.
    Matrix4 clip = camera->projectionMatrix() * view;
    // Divides by w to get the normalised depth, as OpenGL does after the projection.
    auto depthAt = [&](float d) {
        Vector4 c = clip * Vector4(camera->transform().GetPosition() + camera->transform().Forward() * d, 1);
        return c.z / c.w;
    };
    EXPECT_NEAR(depthAt(camera->nearClipPlane), -1, 1e-4f);
    EXPECT_NEAR(depthAt(camera->farClipPlane), 1, 1e-3f);
}

TEST_F(CameraMath, FrustumKeepsWhatTheCameraSeesAndDropsTheRest) {
    RenderView view = RenderView::For(*camera);
    struct Case {
        const char* what;
        Vector3 centre;
        float radius;
        bool visible;
    };
    // The whole sphere counts, not just its centre. "Behind but overlapping" is centred 1 unit
    // behind the camera with radius 2, so it reaches 1 unit in front. The sphere past the far
    // plane is still 1200 away at its nearest point.
    const std::vector<Case> cases = {
        {"ahead", {0, 1, 10}, 1, true},
        {"behind", {0, 1, -15}, 1, false},
        {"behind but overlapping the camera", {0, 1, -11}, 2, true},
        {"far left, outside", {-60, 1, 0}, 1, false},
        {"straddling the right edge", {10 * kTan30 * kAspect + 0.5f, 1, 0}, 1, true},
        {"past the far plane", {0, 1, 1200}, 10, false},
        {"above the top", {0, 30, 0}, 1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(view.SphereVisible(c.centre, c.radius), c.visible) << c.what;
}

TEST(CameraMain, IsTheFirstEnabledCameraTaggedMainCamera) {
    World world;
    auto make = [&](const char* name, const char* tag) {
        GameObject* go = world.ActiveScene().CreateGameObject(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    };
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = make("Minimap", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = make("Eyes", "MainCamera");
    Camera* second = make("Spare", "MainCamera");
    EXPECT_EQ(Camera::main(), first);
    // The main camera follows the current state: an inactive object or a disabled component drops
    // out, and reactivating the object brings its camera back.
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), first);
    // Minimap and Eyes. The tag plays no part in this list, but the disabled Spare is left out.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    (void)untagged;
}
