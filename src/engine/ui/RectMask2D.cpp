/*
 * Registers the component, whose Configure reads nothing from the config.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

REGISTER_COMPONENT(RectMask2D);

void RectMask2D::Configure(ConfigReader&) {}

}  // namespace engine
