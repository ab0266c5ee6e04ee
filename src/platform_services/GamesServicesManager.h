#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"

// The game's facade over the games services: sign-in, the two leaderboards and the cloud saved
// game that carries the profile record. One component, created at start-up with the persistent
// services; `Instance` is set when it is created and cleared when it is destroyed.
//
// Every operation needs a signed-in player and silently does nothing otherwise. Signing in comes
// with the games-services SDK stand-in, which is not part of the game yet: until then nobody is
// ever signed in, so uploads requested by the catalogue and the cloud merge are dropped and the
// game runs from the local profile.
class GamesServicesManager : public engine::Component {
public:
    static inline engine::InstanceSlot<GamesServicesManager> Instance;

    void Awake() override;
    void OnDestroy() override;

    // The local player is signed in.
    bool Authenticated() const { return mAuthenticated; }
    bool Authenticating() const { return mAuthenticating; }
    // Whether this device has a games service; read when the component is created. No device
    // has one until the SDK stand-in comes.
    bool IsServiceSupported() const { return mIsServiceSupported; }

    // Signs the local player in; `callback` runs after a successful sign-in. With
    // `checkServiceSupported` nothing happens on a device without the service or without a
    // network. A call while signed in or signing in is ignored with a log line. Without a
    // games service the sign-in fails at once (a warning), so `callback` never runs.
    void Authenticate(std::function<void()> callback, bool checkServiceSupported);
    // Reads the cloud saved game into the profile; nothing while signed out.
    void LoadFromCloud();

    // Writes the profile record to the cloud saved game; nothing while signed out.
    void SaveToCloud();

private:
    bool mAuthenticated = false;
    bool mAuthenticating = false;
    bool mIsServiceSupported = false;
};
