#include "platform_services/RectangleBannerController.h"

#include "engine/core/ComponentRegistry.h"

REGISTER_COMPONENT(RectangleBannerController);
