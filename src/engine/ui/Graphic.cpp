/*
 * Provides the configuration and colour mixing that graphics share.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Configure(ConfigReader& r) {
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
}

Color Graphic::FinalColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * rendererAlpha_};
}

// Looked up on each call; null when the object has no RectTransform.
RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

}  // namespace engine
