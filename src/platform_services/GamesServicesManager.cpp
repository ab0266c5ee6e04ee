#include "platform_services/GamesServicesManager.h"

#include "engine/app/Device.h"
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

void GamesServicesManager::Authenticate([[maybe_unused]] std::function<void()> callback,
                                        bool checkServiceSupported) {
    if (checkServiceSupported && (!mIsServiceSupported || !engine::Device::networkReachable())) return;
    if (mAuthenticated || mAuthenticating) {
        engine::Log::Info("Ignoring repeated call to Authenticate().");
        return;
    }
    // The platform answers at once: with no games service on this device nobody signs in, and
    // `callback` is for a successful sign-in only.
    engine::Log::Warn("Games services sign-in failed: this device has no games service.");
}

void GamesServicesManager::LoadFromCloud() {
    if (!Authenticated()) engine::Log::Debug("Cloud load skipped: not signed in to the games services.");
}
