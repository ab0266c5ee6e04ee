#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {
class Animator;
}

// Turns a menu stage model by dragging it (the camera needs a PhysicsRaycaster and the model a
// collider). When a press starts on the model it remembers the pointer and plays the `ui` panel
// animation forwards; every frame while the press is held the model turns about the world's
// vertical axis by (previous x - current x) × kDegreesPerPixel and the position is remembered;
// when the press ends the animation plays backwards. Dragging the model is not a tap on it, so
// ZhenYingMouseDown does not fire after a turn.
//
// The animation: the Animator `ui` (optional) plays `uiState` with its float "IS" at 1 to go
// forwards and -1 to go back, from wherever it stands.
class SlefRotate : public engine::Component,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler,
                   public engine::IDragHandler {
public:
    static constexpr float kDegreesPerPixel = 0.5f;
    static constexpr const char* kSpeedParameter = "IS";

    engine::Vector2 mousePos{0, 0};
    engine::Ref<engine::Animator> ui;
    std::string uiState = "Idle";

    // Fields: ui (object path of an Animator), uiState.
    void Configure(engine::ConfigReader& reader) override;
    void Update() override;
    void OnDisable() override;

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    // The turn follows the pointer in Update; taking the drag keeps it from ending as a tap.
    void OnDrag(engine::PointerEventData&) override {}

    bool held() const { return held_; }

private:
    void PlayPanel(float direction);

    bool held_ = false;
    int pointerId_ = 0;
};
