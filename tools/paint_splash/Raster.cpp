/*
 * Turns closed outlines into antialiased coverage masks and builds the outlines of simple shapes.
 * The rasterizer cuts each pixel row into sub-rows, collects where the edges cross them, sorts the
 * crossings by x and adds up the spans that lie inside. The shape builders return plain contours,
 * so several can go into one list and be filled together.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace paint {

Mask Rasterize(const std::vector<Contour>& contours, FillRule rule, int subRows) {
    float minX = std::numeric_limits<float>::max(), minY = minX;
    float maxX = -minX, maxY = -minX;
    for (const Contour& c : contours)
        for (const Point& p : c) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    // Without a single point the bounds keep their swapped start values, and the result is an
    // empty mask.
    if (minX > maxX) return {};
    const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
    // The extra column and row keep a right edge on a whole number in range: from 0 to 10 the
    // width is 11, so index 10 exists.
    Mask mask(x0, y0, static_cast<int>(std::ceil(maxX)) - x0 + 1, static_cast<int>(std::ceil(maxY)) - y0 + 1);

    struct Crossing {
        float x;
        size_t contour;
    };
    std::vector<Crossing> crossings;
    std::vector<char> inContour(contours.size(), 0);
    const float weight = 1.f / static_cast<float>(subRows);
    for (int row = 0; row < mask.height; ++row) {
        for (int s = 0; s < subRows; ++s) {
            const float y = static_cast<float>(y0 + row) + (static_cast<float>(s) + 0.5f) * weight;
            crossings.clear();
            for (size_t k = 0; k < contours.size(); ++k) {
                const Contour& c = contours[k];
                for (size_t i = 0; i < c.size(); ++i) {
                    const Point& a = c[i];
                    const Point& b = c[(i + 1) % c.size()];
                    // The half-open test counts a vertex lying on the line once and skips level
                    // edges, so the division below never meets zero.
                    if ((a.y <= y) == (b.y <= y)) continue;
                    const float t = (y - a.y) / (b.y - a.y);
                    crossings.push_back({a.x + (b.x - a.x) * t, k});
                }
            }
            std::sort(crossings.begin(), crossings.end(),
                      [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
            std::fill(inContour.begin(), inContour.end(), 0);
            int insideCount = 0, parity = 0;
            float* line = &mask.value[static_cast<size_t>(row) * mask.width];
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                // A flag per contour makes the turning direction irrelevant. Two overlapping
                // pieces give counts 1, 2, 1, 0, all filled until the last; parity gives 1, 0, 1,
                // 0 and would cut a hole.
                char& in = inContour[crossings[i].contour];
                in = !in;
                insideCount += in ? 1 : -1;
                parity ^= 1;
                const bool inside = rule == FillRule::EvenOdd ? parity != 0 : insideCount > 0;
                if (!inside) continue;
                const float xa = crossings[i].x - static_cast<float>(x0);
                const float xb = crossings[i + 1].x - static_cast<float>(x0);
                if (xb <= xa) continue;
                const int ia = static_cast<int>(std::floor(xa)), ib = static_cast<int>(std::floor(xb));
                if (ia == ib) {
                    line[ia] += (xb - xa) * weight;
                    continue;
                }
                // A span from 1.25 to 3.5 adds 0.75, 1 and 0.5 of the sub-row's weight to pixels
                // 1, 2 and 3.
                line[ia] += (static_cast<float>(ia + 1) - xa) * weight;
                for (int x = ia + 1; x < ib; ++x) line[x] += weight;
                if (ib < mask.width) line[ib] += (xb - static_cast<float>(ib)) * weight;
            }
        }
    }
    for (float& v : mask.value) v = std::min(v, 1.f);
    return mask;
}

Mask Rasterize(const Contour& contour, FillRule rule) {
    return Rasterize(std::vector<Contour>{contour}, rule);
}

Contour Rect(float x, float y, float w, float h) {
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

Contour Ellipse(float cx, float cy, float rx, float ry, int segments) {
    Contour c;
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        c.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return c;
}

Contour Segment(Point a, Point b, float width) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    // The lower limit avoids dividing by zero when a equals b; the contour then has no area.
    const float len = std::max(std::sqrt(dx * dx + dy * dy), 1e-6f);
    const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
    return {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
}

std::vector<Contour> Polyline(const std::vector<Point>& points, float width) {
    std::vector<Contour> out;
    for (size_t i = 0; i + 1 < points.size(); ++i) out.push_back(Segment(points[i], points[i + 1], width));
    for (size_t i = 1; i + 1 < points.size(); ++i)
        out.push_back(Ellipse(points[i].x, points[i].y, width / 2, width / 2, 16));
    return out;
}

Contour Place(const Contour& c, float s, float dx, float dy, bool mirror) {
    return Map(c, [&](Point p) { return Point{(mirror ? -p.x : p.x) * s + dx, p.y * s + dy}; });
}

}  // namespace paint
