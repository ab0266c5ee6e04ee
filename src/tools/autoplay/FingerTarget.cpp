/*
 * Turns a screen point into what a finger there would press. The topmost UI hit is followed to the
 * object that handles the press, and the touch control on that object is looked up in the kit's
 * bindings; without a control the result stays a Panel.
 */
#include "tools/autoplay/FingerTarget.h"

#include "engine/core/GameObject.h"
#include "engine/input/TouchJoystick.h"
#include "engine/input/TouchKit.h"
#include "engine/input/TouchPad.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UiEventSystem.h"

FingerTarget FingerTarget::At(const engine::TouchKit& kit, const engine::Vector2& at) {
    FingerTarget t;
    engine::UiEventSystem* ui = engine::UiEventSystem::Current();
    engine::GameObject* hit = ui ? ui->Raycast(at) : nullptr;
    t.onUi = hit != nullptr;
    engine::GameObject* handler =
        hit ? engine::ExecuteEvents::GetEventHandler<engine::IPointerDownHandler>(hit) : nullptr;
    auto* control = handler ? handler->GetComponent<engine::TouchControl>() : nullptr;
    if (!control) return t;
    t.control = handler;
    t.controlName = control->controlName;
    const engine::InputBindings& b = kit.bindings();
    // The tests run in order: a pad that is not the bindings' mouseLook still gets its chance as a
    // button or key, and a control matching nothing stays a Panel with its control and name filled
    // in.
    if (dynamic_cast<engine::TouchJoystick*>(control)) {
        t.kind = Kind::Stick;
    } else if (dynamic_cast<engine::TouchPad*>(control) && control->controlName == b.mouseLook) {
        t.kind = Kind::Look;
    } else if (int button = b.MouseButtonFor(control->controlName); button > 0) {
        t.kind = Kind::MouseButton;
        t.mouseButton = button;
    } else if (std::string key = b.KeyForButton(control->controlName); !key.empty()) {
        t.kind = Kind::Key;
        t.key = key;
    }
    return t;
}
