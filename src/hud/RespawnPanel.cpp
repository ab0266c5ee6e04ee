#include "hud/RespawnPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "frontend/services/AdServiceManager.h"

REGISTER_COMPONENT(RespawnPanel);

// The rectangle banner has no showing of its own yet, so the facade's top banner stands in for it.
void RespawnPanel::OnEnable() {
    AdServiceManager* ads = AdServiceManager::instance;
    if (ads && ads->IsBannerLoaded()) ads->ShowBanner();
}

void RespawnPanel::OnDisable() {
    if (AdServiceManager* ads = AdServiceManager::instance) ads->HideBanner();
}
