/*
 * Keeps enabled lights in a shared ActiveSet and searches it by linear scan, for the first
 * directional light or for the point lights around a position.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/render/ActiveSet.h"

namespace engine {

REGISTER_COMPONENT(Light);

Light::~Light() {
    // Leaves no dangling pointer in the set, whatever state the light was in.
    ActiveSet<Light>::Remove(this);
}

void Light::Configure(ConfigReader& config) {
    config.Choice("kind", type, {{"Directional", Type::Directional}, {"Point", Type::Point}});
    config.Field("color", color);
    config.Field("intensity", intensity);
    config.Field("range", range);
    // Zero passes: such a lamp can stay enabled, but PointsNear leaves it out.
    if (intensity < 0) config.Fail("intensity", "cannot be negative");
    if (range <= 0) config.Fail("range", "must be above 0");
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
        if (l->type == Type::Directional && l->isActiveAndEnabled() && !l->IsDestroyed()) return l;
    return nullptr;
}

std::vector<Light*> Light::PointsNear(const Vector3& position, float radius, size_t max) {
    std::vector<std::pair<float, Light*>> near;
    for (Light* l : ActiveSet<Light>::All()) {
        if (l->type != Type::Point || !l->isActiveAndEnabled() || l->IsDestroyed() || l->intensity <= 0)
            continue;
        // Distance to the edge of the lamp's reach, negative inside it: a lamp 12 m away with
        // range 10 gives 2. The sort uses this value, so a wide lamp can come before a closer,
        // smaller one.
        const float d = glm::length(l->transform().GetPosition() - position) - l->range;
        if (d <= radius) near.emplace_back(d, l);
    }
    std::sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Light*> out;
    for (size_t i = 0; i < near.size() && i < max; ++i) out.push_back(near[i].second);
    return out;
}

}  // namespace engine
