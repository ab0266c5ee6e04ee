#pragma once

#include <functional>

#include "engine/ui/UiFrame.h"

namespace engine {

class GameObject;

// One visited UI object with what its ancestors impose on it.
struct UiNode {
    GameObject* object = nullptr;
    UiFrame frame;
    // Product of the canvas groups on it and above.
    float alpha = 1;
    // False when a canvas group on it or above lets pointers through.
    bool blocksRaycasts = true;
    // Screen rect its graphics are clipped to by masks above it (not its own mask).
    bool hasClip = false;
    UiRect clip;
};

// Visits the UI trees in draw order: root canvases by sort order, each depth-first with a parent
// before its children and children in sibling order, so a later node draws over an earlier one.
// Inactive and destroyed objects are skipped with their subtrees, and so is a subtree that masks
// clip away entirely. Drawing and pointer routing share this walk, so what is hit is what shows.
class UiTreeWalk {
public:
    static void Visit(const std::function<void(const UiNode&)>& fn);
};

}  // namespace engine
