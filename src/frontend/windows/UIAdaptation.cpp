/*
 * Chooses once, in Awake, whether the menu canvas scales by width or by height; a later change of
 * screen size is not followed here.
 */
#include "frontend/windows/UIAdaptation.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "profile/GameConfig.h"

REGISTER_COMPONENT(UIAdaptation);

float UIAdaptation::MatchFor(float width, float height) {
    // A height of 0 gives 0 without dividing. 2400 by 1080 (about 2.22) gives 1, 1024 by 768
    // (about 1.33) gives 0, and a ratio equal to the standard gives 0.
    return height > 0 && width / height > GameConfig::standard_aspect ? 1.f : 0.f;
}

void UIAdaptation::Awake() {
    auto* scaler = gameObject().GetComponent<engine::CanvasScaler>();
    if (!scaler)
        throw engine::ContentError("UIAdaptation on '" + gameObject().name +
                                   "' needs a CanvasScaler on the same object");
    const engine::Vector2 screen = engine::Canvas::ScreenSize();
    scaler->matchWidthOrHeight = MatchFor(screen.x, screen.y);
}
