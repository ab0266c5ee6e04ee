/*
 * Routes widget events to callables in two ways. The component's pointer overrides all go through
 * Call to the handler stored for that event, while the static wiring helpers attach closures
 * straight to the engine's button, toggle or trigger and need no listener component on the widget.
 */
#include "frontend/windows/EventTriggerListener.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Toggle.h"
#include "frontend/services/AudioManager.h"
#include "frontend/services/SoundType.h"

REGISTER_COMPONENT(EventTriggerListener);

void EventTriggerListener::Configure(engine::ConfigReader& r) {
    r.Field("pos", pos);
}

void EventTriggerListener::Call(const VoidDelegate& handler) {
    // Calling an empty std::function throws, hence the first test; the second keeps a disabled
    // listener silent even if an event still reaches it.
    if (handler && isActiveAndEnabled()) handler(&gameObject(), pos);
}

void EventTriggerListener::OnPointerClick(engine::PointerEventData&) {
    Call(onClick);
}
void EventTriggerListener::OnPointerEnter(engine::PointerEventData&) {
    Call(onEnter);
}
void EventTriggerListener::OnPointerDown(engine::PointerEventData&) {
    Call(onPointDown);
}
void EventTriggerListener::OnPointerExit(engine::PointerEventData&) {
    Call(onExit);
}
void EventTriggerListener::OnPointerUp(engine::PointerEventData&) {
    Call(onUp);
}

EventTriggerListener* EventTriggerListener::Get(engine::GameObject* widget) {
    if (!widget) return nullptr;
    // Reusing the listener keeps its `pos` and the handlers already set. Each handler slot holds
    // one callable, so assigning to it replaces the former one.
    if (auto* listener = widget->GetComponent<EventTriggerListener>()) return listener;
    return widget->AddComponent<EventTriggerListener>();
}

void EventTriggerListener::OnClickAddListener(engine::Button* button, std::function<void()> listener,
                                              bool isNeedClickAudio) {
    if (!button) return;
    button->onClick.AddListener([listener = std::move(listener), isNeedClickAudio] {
        // The audio service is looked up at the click, not at wiring, so a button wired before the
        // service exists still gets its sound later.
        if (isNeedClickAudio && AudioManager::instance)
            AudioManager::instance->PlayEffect(SoundType::Sound_Button, 1);
        if (listener) listener();
    });
}

void EventTriggerListener::OnToggleValueChangedListener(engine::Toggle* toggle,
                                                        std::function<void(bool)> listener) {
    // An empty listener is dropped here; OnClickAddListener accepts one, since the click sound may
    // still be wanted.
    if (!toggle || !listener) return;
    toggle->onValueChanged.AddListener(std::move(listener));
}

void EventTriggerListener::AddEventListener(engine::EventTriggerType triggerType, engine::GameObject* widget,
                                            PointerListener listener) {
    if (!widget || !listener) return;
    auto* trigger = widget->GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = widget->AddComponent<engine::EventTrigger>();
    trigger->AddListener(triggerType, std::move(listener));
}
