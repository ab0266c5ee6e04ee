/*
 * Runs the layout components of one subtree recursively, skipping inactive or destroyed objects
 * with everything below them.
 */
#include "engine/ui/UiLayoutPass.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

void UiLayoutPass::Run(GameObject& obj) {
    if (obj.IsDestroyed() || !obj.activeInHierarchy()) return;
    for (ContentSizeFitter* f : obj.GetComponents<ContentSizeFitter>())
        if (f->enabled()) f->Fit();
    for (GridLayoutGroup* g : obj.GetComponents<GridLayoutGroup>())
        if (g->enabled()) g->ApplyLayout();
    std::vector<Transform*> children = obj.transform().Children();
    for (Transform* t : children) Run(t->gameObject());
    // Clamping comes after the recursion because fitters and grids below may still change the
    // content's size.
    for (ScrollRect* s : obj.GetComponents<ScrollRect>())
        if (s->enabled()) s->ClampContent();
}

}  // namespace engine
