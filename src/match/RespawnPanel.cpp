/*
 * Ties the ad banner to the respawn panel's enabling and disabling.
 */
#include "match/RespawnPanel.h"

#include "engine/core/ComponentRegistry.h"
#include "frontend/services/AdServiceManager.h"
#include "platform_services/RectangleBannerController.h"

REGISTER_COMPONENT(RespawnPanel);

void RespawnPanel::OnEnable() {
    if (!AdServiceManager::instance) return;
    RectangleBannerController* banner = AdServiceManager::instance->RectangleBanner();
    // Loading is checked only at this moment: a banner that finishes loading while the panel is
    // open waits for the next opening.
    if (banner && banner->Loaded()) banner->Show(RectangleBannerController::kPositionTop);
}

void RespawnPanel::OnDisable() {
    if (!AdServiceManager::instance) return;
    if (RectangleBannerController* banner = AdServiceManager::instance->RectangleBanner()) banner->Hide();
}
