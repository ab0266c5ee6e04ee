/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle. Setters and
 * pointer input both end in Set, which clamps, stores, redraws and then notifies, in that order.
 * Pointer input first becomes a fraction from 0 to 1 along the click area, flipped for reversed
 * directions, and UpdateVisuals applies the same flip when drawing. A press on the handle records
 * handleOffset_, which later drags subtract.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiConfig.h"

namespace engine {

REGISTER_COMPONENT(Slider);

void Slider::Configure(ConfigReader& r) {
    Selectable::Configure(r);
    r.Reference("fillRect", fillRect);
    r.Reference("handleRect", handleRect);
    uiconfig::Enum(r, "direction", direction_, {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"});
    r.Field("minValue", min_);
    r.Field("maxValue", max_);
    if (max_ < min_) r.Fail("maxValue", "must not be below minValue");
    r.Field("wholeNumbers", wholeNumbers_);
    r.Field("value", value_);
    // Clamping waits until the range and wholeNumbers are read, as it depends on them. With a
    // range of 0 to 5, a configured 7 becomes 5 without a notification.
    value_ = ClampValue(value_);
}

float Slider::ClampValue(float v) const {
    float c = std::clamp(v, min_, max_);
    if (wholeNumbers_) c = std::round(c);
    // Rounding can leave the range again, hence the second clamp: with a maximum of 2.6, 2.6
    // rounds to 3 and comes back to 2.6, so a fractional limit can yield a fractional value.
    return std::clamp(c, min_, max_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // NaN would pass through the clamp and never equal the stored value, so non-finite input is
    // dropped before it can be stored.
    if (!std::isfinite(v)) return;
    float c = ClampValue(v);
    if (c == value_) {
        // The range may have changed even though the value did not: 5 in 0 to 10 sits at 0.5, but
        // at 0.25 once the maximum is 20.
        UpdateVisuals();
        return;
    }
    value_ = c;
    // Redrawing comes before notifying, so listeners find the anchors already matching the new
    // value.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; it counts as the start.
    if (max_ - min_ <= 0) return 0;
    return (value_ - min_) / (max_ - min_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(math::Lerp(min_, max_, std::clamp(t, 0.f, 1.f)));
}

void Slider::SetMinValue(float v) {
    min_ = v;
    // The other limit is dragged along because std::clamp needs min_ <= max_. Setting a minimum of
    // 3 on a range of 0 to 1 makes both limits 3, and the value follows.
    if (max_ < min_) max_ = min_;
    SetValue(value_);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    SetValue(value_);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    SetValue(value_);
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

bool Slider::Reversed() const {
    return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
}

int Slider::AxisIndex() const {
    return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
}

void Slider::Awake() {
    Selectable::Awake();
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    int axis = AxisIndex();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 amin(0), amax(1);
        Image* image = fill->gameObject().GetComponent<Image>();
        // A filled image shows the value through its fill amount and keeps full anchors. Otherwise
        // the anchors do it: at 0.25, LeftToRight spans 0 to 0.25 and RightToLeft spans 0.75 to 1.
        if (image && image->fillMethod != UiFillMethod::None) {
            image->fillAmount = t;
        } else if (Reversed()) {
            amin[axis] = 1 - t;
        } else {
            amax[axis] = t;
        }
        fill->anchorMin = amin;
        fill->anchorMax = amax;
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 amin(0), amax(1);
        amin[axis] = amax[axis] = Reversed() ? 1 - t : t;
        handle->anchorMin = amin;
        handle->anchorMax = amax;
    }
}

RectTransform* Slider::ClickRect() const {
    auto parentRect = [](RectTransform* rt) -> RectTransform* {
        if (!rt) return nullptr;
        Transform* p = rt->transform().GetParent();
        return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
    };
    if (RectTransform* r = parentRect(handleRect.Get())) return r;
    if (RectTransform* r = parentRect(fillRect.Get())) return r;
    return gameObject().GetComponent<RectTransform>();
}

void Slider::UpdateFromPointer(const Vector2& screen) {
    RectTransform* area = ClickRect();
    if (!area) return;
    UiFrame frame = area->GetFrame();
    Vector2 local;
    if (!frame.ScreenToLocal(screen, local)) return;
    // Removing the grab offset makes the handle's centre, rather than the pointer, decide the
    // value.
    local -= handleOffset_;
    int axis = AxisIndex();
    float length = axis == 0 ? frame.rect.width : frame.rect.height;
    if (length <= 0) return;
    float start = axis == 0 ? frame.rect.x : frame.rect.y;
    // With a start of -100 and a length of 200, a local position of 50 gives 0.75, or 0.25 when
    // reversed. Positions beyond either end stick to that end.
    float t = std::clamp((local[axis] - start) / length, 0.f, 1.f);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(data);
    // Cleared on each accepted press, so a press beside the handle does not inherit the offset of
    // an earlier grab.
    handleOffset_ = {0, 0};
    RectTransform* handle = handleRect.Get();
    RectTransform* area = ClickRect();
    if (handle && area && handle->Contains(data.position)) {
        // Grabbing the handle off-centre must not make it jump under the finger.
        Vector2 pointer, centre;
        UiFrame hf = handle->GetFrame();
        Vector2 centreScreen =
            hf.LocalToScreen({hf.rect.x + hf.rect.width / 2, hf.rect.y + hf.rect.height / 2});
        // Both points are converted to the click area's space, where UpdateFromPointer subtracts
        // the offset. If either conversion fails the offset stays zero; in both cases the press
        // itself leaves the value alone.
        if (area->ScreenToLocalPoint(data.position, pointer) &&
            area->ScreenToLocalPoint(centreScreen, centre))
            handleOffset_ = pointer - centre;
    } else {
        UpdateFromPointer(data.position);
    }
}

void Slider::OnDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UpdateFromPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) {
    data.useDragThreshold = false;
}

}  // namespace engine
