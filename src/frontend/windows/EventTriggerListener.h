#pragma once

#include <concepts>
#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

// A listener of a click that takes one to three values given when it is wired.
template <class Listener, class... Values>
concept ClickValueListener = sizeof...(Values) >= 1 &&
                             sizeof...(Values) <= 3 && std::invocable<Listener&, Values&...>;
// The same for a pointer event, which comes first.
template <class Listener, class... Values>
concept PointerValueListener =
    sizeof...(Values) >= 1 &&
    sizeof...(Values) <= 3 && std::invocable<Listener&, engine::PointerEventData&, Values&...>;

// How windows wire their widgets. The static helpers add listeners to a button's click, a
// toggle's changes or a widget's pointer events; a null widget is ignored. As a component
// (added to a widget on demand by Get) it calls its handlers with the widget and `pos` when the
// widget is clicked, entered, pressed, left or released; unset handlers are skipped.
class EventTriggerListener : public engine::Component,
                             public engine::IPointerClickHandler,
                             public engine::IPointerEnterHandler,
                             public engine::IPointerDownHandler,
                             public engine::IPointerExitHandler,
                             public engine::IPointerUpHandler {
public:
    using VoidDelegate = std::function<void(engine::GameObject* widget, int pos)>;
    using PointerListener = std::function<void(engine::PointerEventData&)>;

    // Handed to the handlers (a list item's index, say).
    int pos = 0;
    VoidDelegate onClick;
    VoidDelegate onEnter;
    VoidDelegate onPointDown;
    VoidDelegate onExit;
    VoidDelegate onUp;

    // Fields: pos.
    void Configure(engine::ConfigReader& reader) override;

    void OnPointerClick(engine::PointerEventData& data) override;
    void OnPointerEnter(engine::PointerEventData& data) override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    // The widget's listener, added when it has none; null for a null widget.
    static EventTriggerListener* Get(engine::GameObject* widget);

    // Calls `listener` on each click; with `isNeedClickAudio` the click sound (Sound_Button at
    // volume 1) plays first, when the audio service exists.
    static void OnClickAddListener(engine::Button* button, std::function<void()> listener,
                                   bool isNeedClickAudio);
    // Calls `listener(values...)` on each click with the one to three values given here (copied
    // now); no sound.
    template <class... Values, ClickValueListener<Values...> Listener>
    static void OnClickAddListener(engine::Button* button, Listener listener, Values... values) {
        if (!button) return;
        button->onClick.AddListener([listener = std::move(listener),
                                     ... values = std::move(values)]() mutable { listener(values...); });
    }

    // Calls `listener` with the new state on each change of the toggle; no sound.
    static void OnToggleValueChangedListener(engine::Toggle* toggle, std::function<void(bool)> listener);

    // Adds an entry for `triggerType` to the widget's EventTrigger (added when it has none).
    static void AddEventListener(engine::EventTriggerType triggerType, engine::GameObject* widget,
                                 PointerListener listener);
    // The same, passing the one to three values given here after the event.
    template <class... Values, PointerValueListener<Values...> Listener>
    static void AddEventListener(engine::EventTriggerType triggerType, engine::GameObject* widget,
                                 Listener listener, Values... values) {
        AddEventListener(
            triggerType, widget,
            PointerListener([listener = std::move(listener), ... values = std::move(values)](
                                engine::PointerEventData& data) mutable { listener(data, values...); }));
    }

private:
    void Call(const VoidDelegate& handler);
};
