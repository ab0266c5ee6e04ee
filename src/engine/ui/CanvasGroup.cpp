/*
 * Combines the groups on an object and its ancestors into one answer. Both queries start at the
 * object itself, climb through the parents and skip disabled groups.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiConfig.h"

namespace engine {

REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Configure(ConfigReader& r) {
    uiconfig::Ranged(r, "alpha", alpha, 0.f, 1.f);
    r.Field("interactable", interactable);
    r.Field("blocksRaycasts", blocksRaycasts);
    r.Field("ignoreParentGroups", ignoreParentGroups);
}

bool CanvasGroup::AllowsInteraction(const GameObject& obj) {
    for (const Transform* t = &obj.transform(); t; t = t->GetParent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that ignores its parents can still
            // refuse interaction itself.
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

float CanvasGroup::CombinedAlpha(const GameObject& obj) {
    float a = 1;
    for (const Transform* t = &obj.transform(); t; t = t->GetParent()) {
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Multiplied before the early return, so the group that cuts off its parents still
            // contributes: 0.5 under 0.5 gives 0.25, or 0.5 if the inner one ignores its parents.
            a *= g->alpha;
            if (g->ignoreParentGroups) return a;
        }
    }
    return a;
}

}  // namespace engine
