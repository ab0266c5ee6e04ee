#include "platform_services/GamesServicesManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

REGISTER_COMPONENT(GamesServicesManager);

GamesServicesManager* GamesServicesManager::Instance = nullptr;

GamesServicesManager::~GamesServicesManager() {
    if (Instance == this) Instance = nullptr;
}

void GamesServicesManager::Awake() {
    if (!Instance) Instance = this;
}

void GamesServicesManager::SaveToCloud() {
    // A saved game exists only for a signed-in player (see the header for when that can happen).
    if (!Authenticated()) engine::Log::Debug("Cloud save skipped: not signed in to the games services.");
}
