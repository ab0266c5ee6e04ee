/*
 * Turns UI rectangles into loose triangles on the CPU, three vertices each, appended to the
 * caller's vector behind what it already holds. Plain quads and full images become two triangles.
 * A partly filled image is first cut without rotation, and its new vertices are then turned
 * together about the centre of the full rect.
 */
#include "engine/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Takes the sine and cosine once, so turning several vertices of one rect costs only
// multiplications.
struct Rotator {
    float cx, cy, c, s;
    Rotator(const UiRect& r, float degrees)
        : cx(r.x + r.width * 0.5f),
          cy(r.y + r.height * 0.5f),
          c(std::cos(degrees * math::kDeg2Rad)),
          s(std::sin(degrees * math::kDeg2Rad)) {}
    // Counter-clockwise as seen on screen, where y grows downwards.
    void Apply(UiVertex& v) const {
        // Both offsets are read before x is overwritten. At 90 degrees a point 10 right of the
        // centre moves to 10 above it, since y becomes cy - 10.
        float dx = v.x - cx, dy = v.y - cy;
        v.x = cx + dx * c + dy * s;
        v.y = cy - dx * s + dy * c;
    }
};

}  // namespace

void UiGeometry::Quad(const UiRect& r, float u0, float v0, float u1, float v1, const Color& color,
                      float rotation, std::vector<UiVertex>& out) {
    if (r.width <= 0 || r.height <= 0) return;
    UiVertex tl{r.x, r.y, u0, v0, color}, tr{r.x + r.width, r.y, u1, v0, color};
    UiVertex br{r.x + r.width, r.y + r.height, u1, v1, color}, bl{r.x, r.y + r.height, u0, v1, color};
    if (rotation != 0) {
        Rotator rot(r, rotation);
        for (UiVertex* v : {&tl, &tr, &br, &bl}) rot.Apply(*v);
    }
    // The two triangles share the diagonal from top left to bottom right.
    out.insert(out.end(), {tl, tr, br, tl, br, bl});
}

void UiGeometry::Image(const UiDrawCommand& cmd, std::vector<UiVertex>& out) {
    const UiRect& r = cmd.rect;
    if (r.width <= 0 || r.height <= 0) return;
    const float amount = std::clamp(cmd.fillAmount, 0.f, 1.f);
    if (cmd.fill == UiFillMethod::None || amount >= 1) {
        Quad(r, 0, 0, 1, 1, cmd.color, cmd.rotation, out);
        return;
    }
    if (amount <= 0) return;
    // The pivot comes from the whole rect; the centre of the cut part would make the image wander
    // as the fill changes.
    const Rotator rot(cmd.rect, cmd.rotation);
    // Marks where this command's vertices begin, so the final rotation leaves earlier commands in
    // the shared vector alone.
    const size_t first = out.size();
    switch (cmd.fill) {
        case UiFillMethod::Horizontal: {
            UiRect part = r;
            part.width = r.width * amount;
            float u0 = 0, u1 = amount;
            // A rect 200 wide filled 0.25 from the right starts at x + 150, is 50 wide and shows u
            // from 0.75 to 1: the image is cropped, not squeezed.
            if (cmd.fillOrigin == 1) {
                part.x = r.x + r.width - part.width;
                u0 = 1 - amount, u1 = 1;
            }
            Quad(part, u0, 0, u1, 1, cmd.color, 0, out);
            break;
        }
        case UiFillMethod::Vertical: {
            UiRect part = r;
            part.height = r.height * amount;
            float v0 = 0, v1 = amount;
            if (cmd.fillOrigin != 1) {
                part.y = r.y + r.height - part.height;
                v0 = 1 - amount, v1 = 1;
            }
            Quad(part, 0, v0, 1, v1, cmd.color, 0, out);
            break;
        }
        case UiFillMethod::Radial360: {
            // Angles clockwise from straight up, in the image's normalized square.
            const float start = static_cast<float>(((cmd.fillOrigin % 4) + 4) % 4) * 90.f;
            const float end = start + amount * 360.f;
            auto point = [&](float degrees) {
                float a = degrees * math::kDeg2Rad;
                float dx = std::sin(a), dy = -std::cos(a);
                // Dividing by the larger component pushes the point out to the edge of the square;
                // 45 degrees gives (1, -1), the top right corner.
                float m = std::max(std::abs(dx), std::abs(dy));
                dx /= m, dy /= m;
                return UiVertex{r.x + (dx + 1) * 0.5f * r.width, r.y + (dy + 1) * 0.5f * r.height,
                                (dx + 1) * 0.5f, (dy + 1) * 0.5f, cmd.color};
            };
            std::vector<float> angles{start};
            // The fan needs a vertex at each corner it passes, or a triangle would cut that corner
            // off. From 0 with amount 0.5 the candidates are -45, 45 and 135; the first is
            // skipped, leaving angles 0, 45, 135, 180 and three triangles.
            for (float corner = std::floor((start - 45.f) / 90.f) * 90.f + 45.f; corner < end; corner += 90.f)
                if (corner > start) angles.push_back(corner);
            angles.push_back(end);
            const UiVertex centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.5f, 0.5f, cmd.color};
            for (size_t i = 0; i + 1 < angles.size(); ++i)
                out.insert(out.end(), {centre, point(angles[i]), point(angles[i + 1])});
            break;
        }
        case UiFillMethod::None:
            break;
    }
    if (cmd.rotation != 0)
        for (size_t i = first; i < out.size(); ++i) rot.Apply(out[i]);
}

// Sums half the absolute cross product of each triangle, so winding does not matter and
// overlapping triangles count twice.
float UiGeometry::Area(const std::vector<UiVertex>& t) {
    float area = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3)
        area += std::abs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) -
                         (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) *
                0.5f;
    return area;
}

}  // namespace engine
