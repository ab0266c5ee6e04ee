/*
 * Maps points, vectors and rects between a rect's local space and screen pixels, for hit testing
 * and drawing. The conversions rest on the affine matrix toScreen, whose first two columns are the
 * local axes in pixels and whose third is the translation.
 */
#include "engine/ui/UiFrame.h"

#include <algorithm>
#include <cmath>

#include <glm/mat2x2.hpp>

namespace engine {

// All four edges count as inside, so a point on a shared edge lies in both neighbours.
bool RectContains(const UiRect& r, const Vector2& p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Disjoint rects give a zero size, not a negative one: spans 0 to 10 and 20 to 30 yield x 20,
// width 0.
UiRect RectIntersection(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool RectEmpty(const UiRect& r) {
    return r.width <= 0 || r.height <= 0;
}

Vector2 UiFrame::LocalToScreen(const Vector2& local) const {
    glm::vec3 p = toScreen * glm::vec3(local, 1.f);
    return {p.x, p.y};
}

// On failure local is left untouched.
bool UiFrame::ScreenToLocal(const Vector2& screen, Vector2& local) const {
    glm::mat2 lin(toScreen);
    float det = glm::determinant(lin);
    // Turned edge-on, the map only rounds away from zero: such a sliver is no target either.
    if (!std::isfinite(det) || std::abs(det) < 1e-6f) return false;
    glm::vec3 p = glm::inverse(toScreen) * glm::vec3(screen, 1.f);
    local = {p.x, p.y};
    return true;
}

// Taking only the 2x2 part drops the translation, which must not affect a direction or a delta.
Vector2 UiFrame::LocalVectorToScreen(const Vector2& v) const {
    return glm::mat2(toScreen) * v;
}

// Accepts much smaller scales than ScreenToLocal and gives a zero vector when there is no usable
// inverse.
Vector2 UiFrame::ScreenVectorToLocal(const Vector2& v) const {
    glm::mat2 lin(toScreen);
    float det = glm::determinant(lin);
    if (!std::isfinite(det) || std::abs(det) < 1e-12f) return {0, 0};
    return glm::inverse(lin) * v;
}

std::array<Vector2, 4> UiFrame::ScreenCorners() const {
    float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.width, y1 = rect.y + rect.height;
    return {LocalToScreen({x0, y0}), LocalToScreen({x0, y1}), LocalToScreen({x1, y1}),
            LocalToScreen({x1, y0})};
}

UiRect UiFrame::ScreenBounds() const {
    auto c = ScreenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool UiFrame::Contains(const Vector2& screen) const {
    Vector2 local;
    if (!ScreenToLocal(screen, local)) return false;
    if (rect.width < 0 || rect.height < 0) return false;
    return RectContains(rect, local);
}

// Size comes from the axis column lengths, so scale is included. A local x axis that maps to (0,
// -1) points up on screen and gives atan2(1, 0), or 90 degrees.
void UiFrame::DrawRect(UiRect& out, float& rotation) const {
    Vector2 centre = LocalToScreen({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
    Vector2 ax(toScreen[0][0], toScreen[0][1]);
    Vector2 ay(toScreen[1][0], toScreen[1][1]);
    float w = glm::length(ax) * rect.width, h = glm::length(ay) * rect.height;
    out = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    // Screen y points down, so a counter-clockwise turn shows as a negative y component.
    float deg = std::atan2(-ax.y, ax.x) * math::kRad2Deg;
    // Rounding noise is snapped to exactly zero.
    rotation = std::abs(deg) < 1e-3f ? 0.f : deg;
}

float UiFrame::VerticalScale() const {
    return glm::length(Vector2(toScreen[1][0], toScreen[1][1]));
}

}  // namespace engine
