/*
 * Passes each press, move and lift straight to the kit's scripted input, then asks the UI event
 * system whether the press arrived.
 */
#include "tools/autoplay/ScriptedFingers.h"

#include "engine/input/ScriptedInput.h"
#include "engine/ui/UiEventSystem.h"

ScriptedFingers::ScriptedFingers(engine::TouchKit& kit)
    : script_(std::make_unique<engine::ScriptedInput>(kit)) {}

ScriptedFingers::~ScriptedFingers() = default;

void ScriptedFingers::Down(int finger, const engine::Vector2& at, bool) {
    script_->PointerDown(finger, at);
}

void ScriptedFingers::Move(int finger, const engine::Vector2& at) {
    script_->PointerMove(finger, at);
}

void ScriptedFingers::Up(int finger, const engine::Vector2& at) {
    script_->PointerUp(finger, at);
}

// False without a current event system, and until that system holds a pointer under this finger's
// number.
bool ScriptedFingers::Landed(int finger) const {
    engine::UiEventSystem* ui = engine::UiEventSystem::Current();
    return ui && ui->GetPointer(finger) != nullptr;
}
