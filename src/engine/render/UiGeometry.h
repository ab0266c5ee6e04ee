#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

// A UI vertex in screen pixels (origin top-left, y down) with texture coordinates (v = 0 at the
// top of the image).
struct UiVertex {
    float x = 0, y = 0, u = 0, v = 0;
    Color color;
};

// Triangles for UI images, built without GL so fills can be checked headless.
// Fill origins: Horizontal 0 = from the left, 1 = from the right; Vertical 0 = from the bottom,
// 1 = from the top; Radial360 0 = from the top, 1 = right, 2 = bottom, 3 = left, sweeping
// clockwise. The radial sweep runs in the image's own normalized square, so a fill of 0.25 on a
// wide bar still ends at a corner. Rotation turns counter-clockwise on screen about the centre.
class UiGeometry {
public:
    // Appends the visible part of an image command as triangles (three vertices each).
    static void Image(const UiDrawCommand& cmd, std::vector<UiVertex>& out);
    // Appends a rect with the given texture coordinates (u0, v0) top-left to (u1, v1).
    static void Quad(const UiRect& rect, float u0, float v0, float u1, float v1, const Color& color,
                     float rotation, std::vector<UiVertex>& out);
    // Area covered by triangles, for tests and sanity checks.
    static float Area(const std::vector<UiVertex>& triangles);
};

}  // namespace engine
