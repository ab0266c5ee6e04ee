#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {
class GameObject;
}  // namespace engine

// A 3D showcase inside a window: the UI rect it sits on becomes the viewport of a camera of its
// own that looks at one of its models. The UI draws over every camera, so the window must leave
// the rect see-through (no full-screen backdrop picture: a second camera paints the whole screen
// `screenColor` under the window instead); whatever the window draws on the rect (a frame, a
// floor glow) shows over the model.
//
// Created (or at the first Show, whichever comes first): a stage object is made in the scene at
// `stagePosition` (far from anything else, so the camera, whose far plane is short, sees only its own
// models), holding the camera and one instance of each of `models`, renamed to its `name` and hidden. The
// camera looks across the scene's main light (so the models are lit from the front) from `cameraDistance`
// away and `cameraHeight` up, at `lookHeight` over the stage and `lookSide` to its right. Enabled / disabled:
// the stage with it. After every frame the camera's viewport follows the rect on the screen. Dragging across
// the rect turns the shown model about the vertical axis. Destroyed: the stage goes with it.
class ModelPreview : public engine::Component, public engine::IDragHandler {
public:
    struct Entry {
        std::string name;
        std::string templatePath;
    };

    std::vector<Entry> models;
    engine::Vector3 stagePosition{0, -400, 0};
    float cameraDistance = 2;
    float cameraHeight = 0.3f;
    float lookHeight = 0;
    float lookSide = 0;
    float fieldOfView = 30;
    engine::Color background{0.07f, 0.11f, 0.17f, 1};
    // The whole screen's colour while the preview shows (a second camera clears it).
    engine::Color screenColor{0.05f, 0.07f, 0.11f, 1};
    // Degrees the model turns per pixel dragged.
    float dragDegreesPerPixel = 0.5f;

    // Fields: models (list of {name, template}, at least one), stagePosition, cameraDistance,
    // cameraHeight, lookHeight, lookSide, fieldOfView, background, screenColor.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;
    void OnDrag(engine::PointerEventData& data) override;

    // The model instances, in the order of `models`; each is named after its entry.
    const std::vector<engine::GameObject*>& Models() const { return instances_; }
    // Shows the model named `name` at `localEuler` degrees and hides the others; none shows when
    // no model has that name (returned false).
    bool Show(const std::string& name, const engine::Vector3& localEuler);
    // The model shown now; null when none.
    engine::GameObject* Shown() const;
    engine::Camera* camera() const { return camera_.Get(); }

private:
    // Makes the stage once: when created, or at the first Show when the window shows a model
    // before this component was created (a parent is created first).
    void Build();
    void FitViewport();

    bool built_ = false;

    engine::Ref<engine::GameObject> stage_;
    engine::Ref<engine::Camera> camera_;
    std::vector<engine::GameObject*> instances_;
};
