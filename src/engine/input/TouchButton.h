#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/input/TouchControl.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {

// An on-screen button of the touch kit: the kit button `controlName` is held while at least one
// finger holds this control (and while any other source holds it).
//
// A finger holds it from its press on the button until it rises. With `swipeIn`, a finger that is
// down elsewhere and slides onto the button takes hold of it too; without `swipeOut`, a finger
// that slides off lets go. A press taken over by a drag of a parent object still holds the button
// (the finger is still down). While held, the hit graphic is tinted `pressedTint`.
class TouchButton : public TouchControl,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IPointerEnterHandler,
                    public IPointerExitHandler {
public:
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};

    // Fields: controlName, layoutId, swipeIn, swipeOut, pressedTint.
    void Configure(ConfigReader& r) override;

    bool isPressed() const { return holding_; }
    int fingerCount() const { return static_cast<int>(fingers_.size()); }

    void OnPointerDown(PointerEventData& d) override;
    void OnPointerUp(PointerEventData& d) override;
    void OnPointerEnter(PointerEventData& d) override;
    void OnPointerExit(PointerEventData& d) override;

protected:
    void Sample(TouchKit& kit) override;
    void ReleaseFingers() override;

private:
    bool Tracks(int pointerId) const;
    void Add(const PointerEventData& d);
    void Remove(int pointerId);
    void UpdateHold();

    std::vector<Finger> fingers_;
    bool holding_ = false;
};

}  // namespace engine
