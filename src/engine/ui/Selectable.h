#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {

class Graphic;

// Base of the widgets a person operates (Button, Toggle, Slider, InputField). It can be made
// non-interactable (itself, or by a CanvasGroup above), takes the selection when pressed, and
// tints its target graphic by state: disabled, pressed, highlighted (a pointer over it),
// selected, normal, in that order of precedence. The target graphic defaults to the Graphic on
// the same object. Tints change at once (no fades).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    Ref<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    // Fields: interactable, transition (None, ColorTint), targetGraphic (object path), normalColor,
    // highlightedColor, pressedColor, selectedColor, disabledColor, colorMultiplier.
    void Configure(ConfigReader& r) override;

    // Interactable itself and allowed by every canvas group above.
    bool IsInteractable() const;
    State currentState() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Picks up changes of interactable and of canvas groups made since the last event.
    void LateUpdate() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect(UiEventSystem& system) override;
    void OnDeselect(UiEventSystem& system) override;

protected:
    void UpdateVisualState();

private:
    int pointersDown_ = 0;
    int pointersInside_ = 0;
    bool selected_ = false;
};

}  // namespace engine
