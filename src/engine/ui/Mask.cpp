/*
 * Loads the mask's single setting from config; no clipping happens here.
 */
#include "engine/ui/Mask.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"

namespace engine {

REGISTER_COMPONENT(Mask);

void Mask::Configure(ConfigReader& r) {
    r.Field("showMaskGraphic", showMaskGraphic);
}

}  // namespace engine
