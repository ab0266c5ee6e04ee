#pragma once

namespace engine {

class GameObject;

// Drives the rects that layout components own, parents before children: on each active object a
// ContentSizeFitter resizes it to its layout group first, then a GridLayoutGroup places its
// children; after its subtree, a ScrollRect keeps its content inside the viewport. Running it
// again without changes moves nothing.
class UiLayoutPass {
public:
    static void Run(GameObject& root);
};

}  // namespace engine
