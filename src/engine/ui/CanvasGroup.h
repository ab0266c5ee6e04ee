#pragma once

#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Controls a whole subtree: `alpha` multiplies the alpha of every graphic below (groups nest by
// multiplying), `interactable` false makes every Selectable below non-interactable, and
// `blocksRaycasts` false lets pointers pass through every graphic below to what lies beneath.
// A group with `ignoreParentGroups` starts afresh instead of combining with the groups above.
// A disabled group has no effect.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Fields: alpha (0..1), interactable, blocksRaycasts, ignoreParentGroups.
    void Configure(ConfigReader& r) override;

    // Whether the groups on `obj` and above allow interaction.
    static bool AllowsInteraction(const GameObject& obj);
    // Combined alpha of the groups on `obj` and above.
    static float CombinedAlpha(const GameObject& obj);
};

}  // namespace engine
