#pragma once

#include "engine/ui/UiDrawList.h"

namespace engine {

// Turns the UI trees of the loaded scenes into the renderer's draw list: runs the layout pass,
// then emits one command per visible graphic in draw order (back to front, see UiTreeWalk) with
// its screen rect, rotation, clip rect from the masks above and final colour (colour x selectable
// tint x canvas-group alpha). Graphics that cannot show are left out: disabled, fully
// transparent, empty (zero size, empty text, zero fill), clipped away entirely, or the graphic
// of a mask that hides it. Works headless; it touches no GPU state.
class UiDrawListBuilder {
public:
    static UiDrawList Build();
};

}  // namespace engine
