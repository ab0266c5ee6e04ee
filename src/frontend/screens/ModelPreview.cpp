#include "frontend/screens/ModelPreview.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "frontend/services/GameTemplate.h"

REGISTER_COMPONENT(ModelPreview);

namespace {

// Models are a few metres across at most: a short far plane keeps the rest of the scene out.
constexpr float kFarPlane = 40;
// The camera looks the way the light shines (so a model facing it at rotation 0, toward -Z as
// the menu's models do, shows its lit front), a little across it so the sides are shaded.
constexpr float kAcrossLightDegrees = -30;
// The preview draws after the scene's cameras.
constexpr float kCameraDepth = 10;

}  // namespace

void ModelPreview::Configure(engine::ConfigReader& r) {
    for (engine::JsonReader& entry : r.Objects("models", "model")) {
        Entry e;
        entry.Required("name", e.name);
        entry.Required("template", e.templatePath);
        models.push_back(std::move(e));
    }
    if (models.empty()) r.Fail("models", "needs at least one model");
    r.Field("stagePosition", stagePosition);
    r.Field("cameraDistance", cameraDistance, 0.1f, 100.f);
    r.Field("cameraHeight", cameraHeight);
    r.Field("lookHeight", lookHeight);
    r.Field("lookSide", lookSide);
    r.Field("fieldOfView", fieldOfView, 5.f, 120.f);
    r.Field("background", background);
    r.Field("screenColor", screenColor);
}

void ModelPreview::Awake() {
    Build();
}

void ModelPreview::Build() {
    if (built_) return;
    built_ = true;
    engine::Scene& scene = gameObject().scene();
    engine::GameObject* stage = scene.CreateGameObject(gameObject().name + " stage");
    stage_ = stage;
    stage->transform().SetPosition(stagePosition);

    float yaw = 0;
    if (engine::Light* light = engine::Light::Main()) {
        const engine::Vector3 d = light->Direction();
        if (std::abs(d.x) + std::abs(d.z) > 1e-4f) yaw = std::atan2(d.x, d.z) * 180.f / 3.14159265f;
    }
    stage->transform().SetLocalEulerAngles({0, yaw + kAcrossLightDegrees, 0});

    engine::GameObject* eye = scene.CreateGameObject("Camera", &stage->transform());
    eye->transform().SetLocalPosition({lookSide, cameraHeight, -cameraDistance});
    const engine::Vector3 target =
        stage->transform().TransformPoint(engine::Vector3{lookSide, lookHeight, 0});
    eye->transform().LookAt(target);
    engine::Camera* cam = eye->AddComponent<engine::Camera>();
    cam->fieldOfView = fieldOfView;
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = kFarPlane;
    cam->depth = kCameraDepth;
    cam->clearFlags = engine::Camera::ClearFlags::SolidColor;
    cam->backgroundColor = background;
    camera_ = cam;

    // The UI draws over every camera, so the window can have no backdrop picture where the model
    // shows: this camera paints the whole screen instead, under the window.
    engine::GameObject* wall = scene.CreateGameObject("Backdrop", &stage->transform());
    engine::Camera* back = wall->AddComponent<engine::Camera>();
    back->cullingMask = 0;
    back->farClipPlane = 1;
    back->depth = kCameraDepth - 1;
    back->clearFlags = engine::Camera::ClearFlags::SolidColor;
    back->backgroundColor = screenColor;

    for (const Entry& e : models) {
        engine::GameObject* model = GameTemplate::Load(e.templatePath).Instantiate(&stage->transform());
        model->name = e.name;
        model->transform().SetLocalPosition({0, 0, 0});
        model->SetActive(false);
        instances_.push_back(model);
    }
    stage->SetActive(gameObject().activeInHierarchy());
}

void ModelPreview::OnEnable() {
    if (engine::GameObject* stage = stage_.Get()) stage->SetActive(true);
    FitViewport();
}

void ModelPreview::OnDisable() {
    if (engine::GameObject* stage = stage_.Get()) stage->SetActive(false);
}

void ModelPreview::OnDestroy() {
    if (engine::GameObject* stage = stage_.Get()) engine::Destroy(stage);
    instances_.clear();
}

void ModelPreview::LateUpdate() {
    FitViewport();
}

void ModelPreview::FitViewport() {
    engine::Camera* cam = camera_.Get();
    auto* rect = gameObject().GetComponent<engine::RectTransform>();
    if (!cam || !rect) return;
    const float w = static_cast<float>(engine::Camera::ScreenWidth());
    const float h = static_cast<float>(engine::Camera::ScreenHeight());
    if (w <= 0 || h <= 0) return;
    const engine::UiRect r = rect->GetScreenRect();
    // UI rects have y down from the top; viewports have y up from the bottom.
    cam->rect = {r.x / w, (h - r.y - r.height) / h, r.width / w, r.height / h};
}

bool ModelPreview::Show(const std::string& name, const engine::Vector3& localEuler) {
    Build();
    if (!stage_.Get()) return false;
    bool found = false;
    for (engine::GameObject* model : instances_) {
        const bool match = model->name == name;
        if (match) model->transform().SetLocalEulerAngles(localEuler);
        model->SetActive(match);
        found = found || match;
    }
    return found;
}

engine::GameObject* ModelPreview::Shown() const {
    if (!stage_.Get()) return nullptr;
    for (engine::GameObject* model : instances_)
        if (model->activeSelf()) return model;
    return nullptr;
}

void ModelPreview::OnDrag(engine::PointerEventData& data) {
    if (engine::GameObject* model = Shown())
        model->transform().Rotate({0, -data.delta.x * dragDegreesPerPixel, 0}, false);
}
