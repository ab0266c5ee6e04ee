#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class RectTransform;

// Something drawn in the UI tree over its object's rect (Image, Text). A graphic with
// `raycastTarget` is what pointers hit; the event then goes to the nearest handler from its
// object upwards. Its final colour is `color` x the tint of a Selectable that targets it x the
// alpha of the canvas groups above it.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    // Fields: color, raycastTarget.
    void Configure(ConfigReader& r) override;

    // Set by a Selectable (state colours); white when none.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& c) { tint_ = c; }
    // Extra alpha factor (a toggle's checkmark while off is 0); it still receives pointers.
    float rendererAlpha() const { return rendererAlpha_; }
    void SetRendererAlpha(float a) { rendererAlpha_ = a; }
    // color x tint x renderer alpha (canvas groups come on top, in the draw list).
    Color FinalColor() const;

    RectTransform* rectTransform() const;

    // Whether a screen point hits this graphic, given its frame.
    virtual bool Raycast(const Vector2& screen, const UiFrame& frame) const { return frame.Contains(screen); }
    // Fills the kind-specific part of a draw command (rect, clip and colour are already set);
    // false when there is nothing to draw (an empty text).
    virtual bool FillDrawCommand(UiDrawCommand& cmd, const UiFrame& frame) const = 0;

private:
    Color tint_;
    float rendererAlpha_ = 1;
};

}  // namespace engine
