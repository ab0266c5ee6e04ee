/*
 * Turns a JSON list of shapes into RGBA pixels in two stages. Parse validates the document and
 * fills the shape list; Rasterize then paints the shapes in list order, later ones on top. For
 * each shape, Bounds limits which samples are visited and Inside decides which of them are
 * covered, so a new shape type needs a matching case in both as well as in Parse. The geometry
 * code relies on Parse's checks, such as radii above 0 and at least three polygon points.
 */
#include "frontend/services/SpriteDescriptor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/JsonReader.h"

namespace {

using json = nlohmann::json;
using engine::Vector2;

// Colours as the format writes them: "#rrggbb" or "#rrggbbaa".
engine::Color ReadColor(engine::JsonReader& r) {
    // Require comes first so that the raw lookup below finds the member present.
    r.Require({"color"});
    if (!r.Raw()["color"].is_string()) r.Fail("color", "expected \"#rrggbb\" or \"#rrggbbaa\"");
    engine::Color c;
    r.Field("color", c);
    return c;
}

// A number above 0.
float Positive(engine::JsonReader& r, const char* key) {
    float v = 0;
    r.Required(key, v);
    if (v <= 0) r.Fail(key, "must be above 0");
    return v;
}

// Even-odd rule: counts the edges crossed by a ray going right from the point, and an odd count
// means inside. In the square (0,0) (4,0) (4,4) (0,4), the point (1,2) crosses only the edge at x
// = 4, so it is inside. Starting j at the last point closes the outline.
bool InsidePolygon(const std::vector<Vector2>& pts, float x, float y) {
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vector2& a = pts[i];
        const Vector2& b = pts[j];
        // The two y comparisons count a vertex shared by two edges consistently and skip
        // horizontal edges, so the division by b.y - a.y never sees zero.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool Inside(const SpriteDescriptor::Shape& s, float x, float y) {
    using Type = SpriteDescriptor::Shape::Type;
    switch (s.type) {
        case Type::Rect: {
            const float x0 = s.position.x, y0 = s.position.y, x1 = x0 + s.size.x, y1 = y0 + s.size.y;
            if (x < x0 || x > x1 || y < y0 || y > y1) return false;
            // The radius is capped at half the shorter side: a 10 by 4 rect with radius 5 gets 2,
            // so opposite corners meet without crossing.
            const float r = std::min({s.radius, s.size.x / 2, s.size.y / 2});
            if (r <= 0) return true;
            // Only the corner squares need the distance test.
            const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
            // (cx, cy) is the nearest point of the rect shrunk by r. Beside a straight edge only
            // one axis differs, by at most r, so just the corners can fail.
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
        }
        case Type::Circle: {
            const float d = std::hypot(x - s.position.x, y - s.position.y);
            // A ring grows inward from the radius: radius 10 and width 3 cover distances 7 to 10.
            // A width of the radius or more fills the disc.
            return d <= s.radius && (s.width <= 0 || d >= s.radius - s.width);
        }
        case Type::Ellipse: {
            // For an ellipse `size` holds the radii; dividing by them reduces the test to a unit
            // circle.
            const float dx = (x - s.position.x) / s.size.x, dy = (y - s.position.y) / s.size.y;
            return dx * dx + dy * dy <= 1;
        }
        case Type::Polygon:
            return InsidePolygon(s.points, x, y);
    }
    return false;
}

// Bounds in authored units, to skip samples a shape cannot cover.
void Bounds(const SpriteDescriptor::Shape& s, float& x0, float& y0, float& x1, float& y1) {
    using Type = SpriteDescriptor::Shape::Type;
    switch (s.type) {
        case Type::Rect:
            x0 = s.position.x, y0 = s.position.y, x1 = x0 + s.size.x, y1 = y0 + s.size.y;
            return;
        case Type::Circle:
            x0 = s.position.x - s.radius, x1 = s.position.x + s.radius;
            y0 = s.position.y - s.radius, y1 = s.position.y + s.radius;
            return;
        case Type::Ellipse:
            x0 = s.position.x - s.size.x, x1 = s.position.x + s.size.x;
            y0 = s.position.y - s.size.y, y1 = s.position.y + s.size.y;
            return;
        case Type::Polygon:
            // Starts inside out so that the first point replaces all four limits.
            x0 = y0 = 1e30f, x1 = y1 = -1e30f;
            for (const Vector2& p : s.points) {
                x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
            }
            return;
    }
}

}  // namespace

SpriteDescriptor SpriteDescriptor::Parse(const json& d, const std::string& file) {
    engine::JsonReader r(d, file);
    r.Comment();
    Vector2 size;
    r.Required("size", size);
    if (size.x < 1 || size.y < 1 || size.x > 4096 || size.y > 4096 || size.x != std::floor(size.x) ||
        size.y != std::floor(size.y))
        r.Fail("size", "must be [width, height] in whole pixels, 1..4096 each");
    r.Require({"shapes"});

    SpriteDescriptor out;
    out.width = static_cast<int>(size.x);
    out.height = static_cast<int>(size.y);
    for (engine::JsonReader& j : r.Objects("shapes", "type")) {
        Shape s;
        j.Require({"type"});
        j.Choice("type", s.type,
                 {{"rect", Shape::Type::Rect},
                  {"circle", Shape::Type::Circle},
                  {"ellipse", Shape::Type::Ellipse},
                  {"polygon", Shape::Type::Polygon}});
        s.color = ReadColor(j);
        // Each type reads its own members; the others are refused as unknown.
        switch (s.type) {
            case Shape::Type::Rect: {
                std::vector<float> rect;
                j.Required("rect", rect);
                // The count must be checked before the four elements are indexed.
                if (rect.size() != 4) j.Fail("rect", "expected [x, y, width, height]");
                s.position = {rect[0], rect[1]};
                s.size = {rect[2], rect[3]};
                if (s.size.x <= 0 || s.size.y <= 0)
                    j.Fail("rect", "a rect's width and height must be above 0");
                // Optional, and not limited here, since Inside caps it to fit the rect.
                j.Field("radius", s.radius);
                break;
            }
            case Shape::Type::Circle:
                j.Required("center", s.position);
                s.radius = Positive(j, "radius");
                j.Field("width", s.width);
                break;
            case Shape::Type::Ellipse:
                j.Required("center", s.position);
                j.Required("radii", s.size);
                if (s.size.x <= 0 || s.size.y <= 0) j.Fail("radii", "must both be above 0");
                break;
            case Shape::Type::Polygon:
                j.Required("points", s.points);
                if (s.points.size() < 3) j.Fail("points", "must list at least three [x, y] points");
                break;
        }
        j.Finish();
        out.shapes.push_back(std::move(s));
    }
    r.Finish();
    return out;
}

std::vector<std::uint8_t> SpriteDescriptor::Rasterize(int scale, int& outWidth, int& outHeight) const {
    constexpr int kSamples = 4;
    // A scale of 0 or less becomes 1 before anything is derived from it, which keeps the division
    // below defined.
    scale = std::max(1, scale);
    outWidth = width * scale;
    outHeight = height * scale;
    const int sw = outWidth * kSamples, sh = outHeight * kSamples;
    // At scale 2 there are 8 samples per unit, so each step is 0.125 units.
    const float unitsPerSample = 1.f / (scale * kSamples);
    struct SampleBox {
        int x0, y0, x1, y1;
    };
    std::vector<SampleBox> boxes;
    boxes.reserve(shapes.size());
    for (const Shape& s : shapes) {
        float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
        Bounds(s, bx0, by0, bx1, by1);
        // Rounds outward so no covered sample is lost, then cuts to the canvas. At scale 2, a
        // shape from x = 1 to 2.5 gets samples 8 to 20. One wholly off the canvas ends with its
        // low limit above its high one, and the paint loops skip it.
        boxes.push_back({std::max(0, static_cast<int>(std::floor(bx0 / unitsPerSample))),
                         std::max(0, static_cast<int>(std::floor(by0 / unitsPerSample))),
                         std::min(sw - 1, static_cast<int>(std::ceil(bx1 / unitsPerSample))),
                         std::min(sh - 1, static_cast<int>(std::ceil(by1 / unitsPerSample)))});
    }
    const auto toByte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    std::vector<std::uint8_t> rgba(static_cast<size_t>(outWidth) * outHeight * 4);
    // One row of pixels at a time: a large icon's samples would otherwise take tens of megabytes.
    // Premultiplied colour per sample, composited shape over shape, then averaged per pixel.
    std::vector<float> band(static_cast<size_t>(sw) * kSamples * 4);
    std::vector<float> acc(static_cast<size_t>(outWidth) * 4);
    for (int row = 0; row < outHeight; ++row) {
        std::fill(band.begin(), band.end(), 0.f);
        std::fill(acc.begin(), acc.end(), 0.f);
        // The band holds only this row's samples: pixel row 3 uses sample rows 12 to 15, stored
        // from 0 by subtracting `top`.
        const int top = row * kSamples, bottom = top + kSamples - 1;
        for (size_t i = 0; i < shapes.size(); ++i) {
            const Shape& s = shapes[i];
            const SampleBox& b = boxes[i];
            const float a = std::clamp(s.color.a, 0.f, 1.f);
            for (int y = std::max(top, b.y0); y <= std::min(bottom, b.y1); ++y)
                for (int x = b.x0; x <= b.x1; ++x) {
                    // The half step tests the centre of the sample cell rather than its corner.
                    if (!Inside(s, (x + 0.5f) * unitsPerSample, (y + 0.5f) * unitsPerSample)) continue;
                    float* p = &band[(static_cast<size_t>(y - top) * sw + x) * 4];
                    // Half-opaque white over opaque black gives 1 * 0.5 + 0 * 0.5 = 0.5 per
                    // colour, and alpha 0.5 + 1 * 0.5 = 1.
                    p[0] = s.color.r * a + p[0] * (1 - a);
                    p[1] = s.color.g * a + p[1] * (1 - a);
                    p[2] = s.color.b * a + p[2] * (1 - a);
                    p[3] = a + p[3] * (1 - a);
                }
        }
        for (int y = 0; y < kSamples; ++y)
            for (int x = 0; x < sw; ++x) {
                const float* p = &band[(static_cast<size_t>(y) * sw + x) * 4];
                // Integer division groups the samples: 4 to 7 all add to pixel 1.
                float* q = &acc[static_cast<size_t>(x / kSamples) * 4];
                for (int c = 0; c < 4; ++c) q[c] += p[c];
            }
        const float n = kSamples * kSamples;
        std::uint8_t* out = &rgba[static_cast<size_t>(row) * outWidth * 4];
        for (size_t i = 0; i < acc.size(); i += 4) {
            const float alpha = acc[i + 3] / n;
            // Dividing by alpha undoes the premultiplying. With 8 of 16 samples opaque red, red is
            // 8 / 16 / 0.5 = 1, stored as 255, and alpha 0.5 is stored as 128, so edges do not
            // darken. An empty pixel skips the division by zero.
            for (int c = 0; c < 3; ++c) out[i + c] = toByte(alpha > 0 ? acc[i + c] / n / alpha : 0);
            out[i + 3] = toByte(alpha);
        }
    }
    return rgba;
}
