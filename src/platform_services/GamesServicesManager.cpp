#include "platform_services/GamesServicesManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

REGISTER_COMPONENT(GamesServicesManager);

void GamesServicesManager::Awake() {
    Instance.SetIfEmpty(this);
}

void GamesServicesManager::OnDestroy() {
    Instance.Clear(this);
}

void GamesServicesManager::SaveToCloud() {
    // A saved game exists only for a signed-in player (see the header for when that can happen).
    if (!Authenticated()) engine::Log::Debug("Cloud save skipped: not signed in to the games services.");
}
