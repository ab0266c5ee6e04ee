#pragma once

#include <vector>

#include "Canvas.h"

namespace paint {

struct Point {
    float x = 0, y = 0;
};
using Contour = std::vector<Point>;

// Union: inside any of the contours, each taken on its own (pieces that overlap, whichever way
// they turn). EvenOdd: inside an odd number of them (a letter with its holes).
enum class FillRule { Union, EvenOdd };

// Coverage of closed contours, antialiased: each pixel row is sampled on `subRows` lines and the
// spans are exact along x.
Mask Rasterize(const std::vector<Contour>& contours, FillRule rule = FillRule::Union, int subRows = 5);
Mask Rasterize(const Contour& contour, FillRule rule = FillRule::Union);

// Shapes as contours.
Contour Rect(float x, float y, float w, float h);
Contour Ellipse(float cx, float cy, float rx, float ry, int segments = 48);
// A stroke from a to b, `width` wide, with square ends.
Contour Segment(Point a, Point b, float width);
// A thick polyline as one stroke per segment plus round joints.
std::vector<Contour> Polyline(const std::vector<Point>& points, float width);
// Every point moved by f.
template <class F>
Contour Map(Contour c, F f) {
    for (Point& p : c) p = f(p);
    return c;
}
// Scaled by s about the origin, then moved by (dx, dy).
Contour Place(const Contour& c, float s, float dx, float dy, bool mirror = false);

}  // namespace paint
