#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips its descendants to its object's rect (the screen bounds of the rect when rotated): they
// are drawn only inside it and pointers outside it miss them. Its own object's graphics are not
// clipped by it. Used by scroll lists.
class RectMask2D : public Component {
public:
    // No fields.
    void Configure(ConfigReader& r) override;
};

}  // namespace engine
