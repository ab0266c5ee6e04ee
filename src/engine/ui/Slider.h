#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

// A value between minValue and maxValue set by pressing or dragging along it. The value is
// always clamped to the range (and rounded with wholeNumbers). The pointer's place along the
// handle's parent rect (else the fill's parent, else its own rect) gives the value; pressing on
// the handle keeps the handle's offset from the pointer instead of jumping. The fill rect is
// stretched from the start to the value (or, when it carries a filled Image, its fill amount is
// set); the handle is anchored at the value.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    // Fields: those of Selectable, fillRect, handleRect (object paths), direction, minValue,
    // maxValue (>= minValue), wholeNumbers, value.
    void Configure(ConfigReader& r) override;

    float value() const { return value_; }
    // Clamps (and rounds); notifies onValueChanged when the value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Changing the range re-clamps the value (notifying when it moves).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool on);
    Direction direction() const { return direction_; }
    void SetDirection(Direction d);

    void Awake() override;
    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;

private:
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateVisuals();
    RectTransform* ClickRect() const;
    bool Reversed() const;
    int AxisIndex() const;
    void UpdateFromPointer(const Vector2& screen);

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
    Vector2 handleOffset_{0, 0};
};

}  // namespace engine
