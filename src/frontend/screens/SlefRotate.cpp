/*
 * Turns a model with the pointer that pressed it and runs a panel animation along with the press.
 * OnPointerDown records the pointer, Update polls its position each frame, and the press ends
 * either in OnPointerUp or in Update when the pointer is gone.
 */
#include "frontend/screens/SlefRotate.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEventSystem.h"

REGISTER_COMPONENT(SlefRotate);

void SlefRotate::Configure(engine::ConfigReader& r) {
    r.Reference("ui", ui);
    r.Field("uiState", uiState);
    if (uiState.empty()) r.Fail("uiState", "names the state of the panel animation");
}

void SlefRotate::OnPointerDown(engine::PointerEventData& data) {
    held_ = true;
    pointerId_ = data.pointerId;
    // Seeds the reference point, so the first Update measures from the press and the model does
    // not jump.
    mousePos = data.position;
    PlayPanel(1);
}

void SlefRotate::OnPointerUp(engine::PointerEventData&) {
    // Update may have ended this press already; the panel must not be sent back twice.
    if (!held_) return;
    held_ = false;
    PlayPanel(-1);
}

void SlefRotate::OnDisable() {
    held_ = false;
}

void SlefRotate::Update() {
    if (!held_) return;
    engine::UiEventSystem* events = engine::UiEventSystem::Current();
    const engine::PointerEventData* pointer = events ? events->GetPointer(pointerId_) : nullptr;
    if (!pointer || !pointer->pressed) {
        // The press ended without reaching this model (a lost pointer).
        held_ = false;
        PlayPanel(-1);
        return;
    }
    // Moving from x = 400 to 380 gives (400 - 380) * 0.5 = 10 degrees.
    const float turn = (mousePos.x - pointer->position.x) * kDegreesPerPixel;
    if (turn != 0) transform().Rotate({0, turn, 0}, false);
    mousePos = pointer->position;
}

void SlefRotate::PlayPanel(float direction) {
    engine::Animator* animator = ui.Get();
    if (!animator) return;
    // A panel caught halfway turns round where it is: released at 0.4, it plays back from 0.4.
    // Outside the state it starts at the end it has to leave, 0 forwards or 1 backwards.
    const float from =
        animator->IsInState(uiState) ? animator->NormalizedTime() : (direction > 0 ? 0.f : 1.f);
    animator->SetFloat(kSpeedParameter, direction);
    animator->Play(uiState, from);
}
