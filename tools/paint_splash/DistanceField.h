#pragma once

#include <vector>

#include "Canvas.h"

namespace paint {

// Signed distance in pixels to the edge of a coverage mask (negative inside), over the mask's
// rectangle grown by `margin`: what outlines, bevels and glows of the logo are measured by.
struct DistanceField {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<float> value;

    float At(int x, int y) const;
};

DistanceField Distances(const Mask& mask, int margin);

}  // namespace paint
