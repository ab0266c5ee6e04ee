/*
 * Walks the canvas trees recursively and hands each object to a callback with its frame and the
 * alpha, raycast and clip state gathered on the way down. State is passed by value, so siblings do
 * not affect each other.
 */
#include "engine/ui/UiTreeWalk.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

template <class M>
bool HasEnabled(const GameObject& obj) {
    for (M* m : obj.GetComponents<M>())
        if (m->enabled()) return true;
    return false;
}

void VisitNode(GameObject& obj, const UiFrame& frame, const UiNode& inherited,
               const std::function<void(const UiNode&)>& fn) {
    UiNode node = inherited;
    node.object = &obj;
    node.frame = frame;
    for (CanvasGroup* g : obj.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // Discards what was gathered so far: under a parent alpha of 0.5, a group with 0.5 gives
        // 0.25 normally but 0.5 here.
        if (g->ignoreParentGroups) {
            node.alpha = g->alpha;
            node.blocksRaycasts = g->blocksRaycasts;
        } else {
            node.alpha *= g->alpha;
            node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
        }
    }
    fn(node);

    // The object's own mask goes only into the children's copy, after fn has seen the node.
    UiNode below = node;
    if (HasEnabled<RectMask2D>(obj) || HasEnabled<Mask>(obj)) {
        // Clips are axis-aligned, so a rotated mask clips to its bounding box.
        UiRect own = frame.ScreenBounds();
        below.clip = node.hasClip ? RectIntersection(node.clip, own) : own;
        below.hasClip = true;
        if (RectEmpty(below.clip)) return;
    }
    std::vector<Transform*> children = obj.transform().Children();
    for (Transform* t : children) {
        GameObject& child = t->gameObject();
        if (child.IsDestroyed() || !child.activeInHierarchy()) continue;
        VisitNode(child, RectTransform::ChildFrame(frame, child), below, fn);
    }
}

}  // namespace

void UiTreeWalk::Visit(const std::function<void(const UiNode&)>& fn) {
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) {
        GameObject& root = c->gameObject();
        if (root.IsDestroyed()) continue;
        VisitNode(root, c->RootFrame(), UiNode{}, fn);
    }
}

}  // namespace engine
