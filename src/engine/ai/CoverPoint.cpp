/*
 * Keeps one marked cover spot registered while the component is enabled: OnEnable stores the
 * handle that OnDisable uses to remove it.
 */
#include "engine/ai/CoverPoint.h"

#include "engine/ai/AISystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"

namespace engine {

REGISTER_COMPONENT(CoverPoint);

void CoverPoint::Configure(ConfigReader& reader) {
    reader.Field("high", high);
}

// Forward faces the wall, so the spot's normal is its reverse.
void CoverPoint::OnEnable() {
    markId_ = AISystem::Get().cover().AddMarked(transform().GetPosition(), -transform().Forward(), high);
}

void CoverPoint::OnDisable() {
    if (AISystem* ai = AISystem::Find()) ai->cover().RemoveMarked(markId_);
    markId_ = 0;
}

}  // namespace engine
