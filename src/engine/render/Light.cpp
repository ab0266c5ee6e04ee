/*
 * Registers each enabled light in ActiveSet<Light>, so that Main can hand out the first usable one
 * without searching the scene.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/ActiveSet.h"

namespace engine {

REGISTER_COMPONENT(Light);

Light::~Light() {
    // The set holds plain pointers, so a light destroyed while enabled must leave it here.
    ActiveSet<Light>::Remove(this);
}

void Light::Configure(ConfigReader& config) {
    config.Field("color", color);
    config.Field("intensity", intensity);
    if (intensity < 0) config.Fail("intensity", "cannot be negative");
}

void Light::OnEnable() {
    ActiveSet<Light>::Add(this);
}
void Light::OnDisable() {
    ActiveSet<Light>::Remove(this);
}

Vector3 Light::Direction() const {
    return transform().Forward();
}

Light* Light::Main() {
    for (Light* l : ActiveSet<Light>::All())
        if (l->isActiveAndEnabled() && !l->IsDestroyed()) return l;
    // Callers must expect null.
    return nullptr;
}

}  // namespace engine
