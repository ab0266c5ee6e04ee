/*
 * Registers itself in `instance` from Awake to OnDestroy; LoadScene hands the whole load to a
 * routine on this component, which therefore has to stay alive meanwhile.
 */
#include "frontend/screens/Splash.h"

#include "engine/core/ComponentRegistry.h"
#include "frontend/screens/LoadingScenesManager.h"

REGISTER_COMPONENT(Splash);

Splash::~Splash() = default;

void Splash::Configure(engine::ConfigReader& reader) {
    ConfigureBar(reader);
}

void Splash::Awake() {
    instance.Set(this);
}

void Splash::OnDestroy() {
    instance.Clear(this);
}

void Splash::LoadScene() {
    StartRoutine(LoadSceneBehindBar(LoadingScenesManager::s_StartScene, "Splash"));
}
