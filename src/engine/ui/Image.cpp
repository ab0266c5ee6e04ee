/*
 * Hands an image's configured sprite, fill and aspect settings to the renderer by copying them
 * into a draw command.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/ui/UiConfig.h"

namespace engine {

REGISTER_COMPONENT(Image);

void Image::Configure(ConfigReader& r) {
    Graphic::Configure(r);
    r.Field("sprite", sprite);
    uiconfig::Enum(r, "fillMethod", fillMethod, {"None", "Horizontal", "Vertical", "Radial360"});
    uiconfig::Ranged(r, "fillAmount", fillAmount, 0.f, 1.f);
    uiconfig::Ranged(r, "fillOrigin", fillOrigin, 0, 3);
    r.Field("preserveAspect", preserveAspect);
}

bool Image::FillDrawCommand(UiDrawCommand& cmd, const UiFrame&) const {
    cmd.kind = UiDrawCommand::Kind::Image;
    cmd.sprite = sprite;
    cmd.fill = fillMethod;
    cmd.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
    cmd.fillOrigin = fillOrigin;
    cmd.preserveAspect = preserveAspect;
    // False when a fill method is set and the clamped amount is 0. With None the amount plays no
    // part, so an amount of 0 still returns true.
    return !(fillMethod != UiFillMethod::None && cmd.fillAmount <= 0);
}

}  // namespace engine
