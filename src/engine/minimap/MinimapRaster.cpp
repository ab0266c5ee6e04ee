/*
 * Draws triangles into a colour buffer and a depth buffer on the CPU and turns the result into an
 * RGBA picture. Bake measures the region, fills the opaque triangles, shades them from the
 * finished depths, blends the transparent ones on top and converts to bytes. That order matters,
 * because the shading must see depths from opaque surfaces alone and the blending needs shaded
 * ground beneath it. Larger depths are nearer the viewer throughout. SurfacesOf gathers input for
 * Bake, while ArrowSprite stands apart and shares only the small helpers.
 */
#include "engine/minimap/MinimapRaster.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Marks a pixel no opaque triangle has covered. Every finite depth beats it, and it is stored
// unchanged, so later tests may compare with ==.
constexpr float kNoDepth = -std::numeric_limits<float>::infinity();

// The buffers being drawn into. `depth` and `color` run in parallel, row by row from the top, with
// pixel (x, y) at y * width + x.
struct Target {
    int width = 0, height = 0;
    Vector2 origin{0, 0};
    float ppm = 1;
    std::vector<float> depth;
    std::vector<Vector4> color;
};

// A projected vertex: a fractional pixel position with y growing downwards, and its nearness to
// the viewer.
struct Corner {
    Vector2 pixel;
    float depth;
};

// Twice the signed area of triangle a, b, p; the sign tells on which side of the line a-b the
// point lies. For a (0,0), b (1,0), p (0,1) it is 1.
float Edge(const Vector2& a, const Vector2& b, const Vector2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Fills one projected triangle; opaque ones keep the nearest surface, transparent ones blend over
// what lies below them.
void Fill(Target& t, const Corner& a, const Corner& b, const Corner& c, const Vector4& color,
          bool transparent) {
    float area = Edge(a.pixel, b.pixel, c.pixel);
    // A triangle seen edge-on, such as an upright wall from above, covers no area and would make
    // the weights below divide by almost zero.
    if (std::abs(area) < 1e-6f) return;
    float minX = std::min({a.pixel.x, b.pixel.x, c.pixel.x});
    float maxX = std::max({a.pixel.x, b.pixel.x, c.pixel.x});
    float minY = std::min({a.pixel.y, b.pixel.y, c.pixel.y});
    float maxY = std::max({a.pixel.y, b.pixel.y, c.pixel.y});
    // The box is cut to the picture, so a triangle wholly outside it gives an empty loop and no
    // write out of range.
    int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    int x1 = std::min(t.width - 1, static_cast<int>(std::ceil(maxX)));
    int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    int y1 = std::min(t.height - 1, static_cast<int>(std::ceil(maxY)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Vector2 p(x + 0.5f, y + 0.5f);
            // Each weight belongs to the corner opposite its edge. Dividing by the signed area
            // cancels the winding, so triangles of either winding are filled.
            float w0 = Edge(b.pixel, c.pixel, p) / area;
            float w1 = Edge(c.pixel, a.pixel, p) / area;
            float w2 = 1 - w0 - w1;
            if (w0 < 0 || w1 < 0 || w2 < 0) continue;
            float d = w0 * a.depth + w1 * b.depth + w2 * c.depth;
            size_t i = static_cast<size_t>(y) * t.width + x;
            // On equal depth the surface drawn first stays. Transparent triangles take this test
            // too, so water under an opaque roof stays hidden, but they never write depth.
            if (d <= t.depth[i]) continue;
            if (!transparent) {
                t.depth[i] = d;
                t.color[i] = color;
                continue;
            }
            Vector4& below = t.color[i];
            // With nothing beneath, the colour keeps its own alpha; otherwise it is mixed in and
            // the alpha below is kept, so opaque ground stays opaque. A channel of 0.8 at alpha
            // 0.5 over 0.2 gives 0.5.
            if (below.a <= 0) {
                below = color;
            } else {
                below = Vector4(glm::mix(Vector3(below), Vector3(color), color.a), below.a);
            }
        }
    }
}

struct Projection {
    MinimapOrientation orientation;
    Vector2 origin;
    float top;
    float ppm;
    Corner operator()(const Vector3& world) const {
        Vector2 m = minimap::PlanePoint(world, orientation);
        // Map y grows upwards but rows grow downwards, hence top - m.y. With top 20 and 4 pixels
        // per metre, a point at map y 18 lands 8 pixels down.
        return Corner{Vector2((m.x - origin.x) * ppm, (top - m.y) * ppm), minimap::Depth(world, orientation)};
    }
};

void Draw(Target& t, const MinimapSurface& s, const Projection& project, MinimapOrientation o,
          bool transparent) {
    const auto& vertices = s.mesh->Vertices();
    const auto& indices = s.mesh->Indices();
    const Vector3 viewer = minimap::ViewerDirection(o);
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vertex& va = vertices[indices[i]];
        const Vertex& vb = vertices[indices[i + 1]];
        const Vertex& vc = vertices[indices[i + 2]];
        Vector3 a = Vector3(s.meshToWorld * Vector4(va.position, 1));
        Vector3 b = Vector3(s.meshToWorld * Vector4(vb.position, 1));
        Vector3 c = Vector3(s.meshToWorld * Vector4(vc.position, 1));
        Vector3 n = glm::cross(b - a, c - a);
        float len = glm::length(n);
        // A triangle without area has no normal to divide out.
        if (len < 1e-8f) continue;
        // Faces turned from the viewer are lit as if they faced it: only the nearest one shows.
        float facing = std::abs(glm::dot(n / len, viewer));
        // Runs from 0.6 for a face edge-on to the viewer up to 1 for one squarely facing it; a 45
        // degree slope gets about 0.88.
        float lit = 0.6f + 0.4f * facing;
        Color vertexColor{
            (va.color.r + vb.color.r + vc.color.r) / 3, (va.color.g + vb.color.g + vc.color.g) / 3,
            (va.color.b + vb.color.b + vc.color.b) / 3, (va.color.a + vb.color.a + vc.color.a) / 3};
        Vector4 color(vertexColor.r * s.color.r * lit, vertexColor.g * s.color.g * lit,
                      vertexColor.b * s.color.b * lit, transparent ? vertexColor.a * s.color.a : 1.f);
        Fill(t, project(a), project(b), project(c), color, transparent);
    }
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}

}  // namespace

Vector2 MinimapPicture::Normalized(const Vector2& mapPoint) const {
    Vector2 e = extent();
    // An empty picture has no extent to divide by, so every point maps to its middle. Otherwise
    // points beyond the picture give values outside 0..1.
    if (e.x <= 0 || e.y <= 0) return Vector2(0.5f);
    return (mapPoint - origin) / e;
}

MinimapPicture MinimapRaster::Bake(const std::vector<MinimapSurface>& surfaces, const Options& options) {
    const MinimapOrientation o = options.orientation;
    MinimapPicture picture;
    Bounds region = options.region;
    // Only a region with no size on any axis counts as empty; a flat one is used as given.
    if (glm::length(region.size()) <= 0) {
        bool any = false;
        for (const MinimapSurface& s : surfaces) {
            if (!s.mesh) continue;
            for (const Vertex& v : s.mesh->Vertices()) {
                Vector3 w = Vector3(s.meshToWorld * Vector4(v.position, 1));
                // The first vertex replaces the region's corners, so the old ones can't stretch
                // the box.
                region.min = any ? glm::min(region.min, w) : w;
                region.max = any ? glm::max(region.max, w) : w;
                any = true;
            }
        }
        if (!any) return picture;
    }
    Vector2 lo = glm::min(minimap::PlanePoint(region.min, o), minimap::PlanePoint(region.max, o));
    Vector2 hi = glm::max(minimap::PlanePoint(region.min, o), minimap::PlanePoint(region.max, o));
    lo -= Vector2(options.margin);
    hi += Vector2(options.margin);
    Vector2 extent = hi - lo;
    if (extent.x <= 0 || extent.y <= 0 || options.pixelsPerMetre <= 0) return picture;
    float ppm = options.pixelsPerMetre;
    int maxSize = std::max(1, options.maxSize);
    // A 400 m side at 4 pixels per metre would need 1600 pixels; with a limit of 1024 the scale
    // drops to 2.56.
    if (std::max(extent.x, extent.y) * ppm > static_cast<float>(maxSize))
        ppm = maxSize / std::max(extent.x, extent.y);

    Target t;
    t.width = std::max(1, static_cast<int>(std::ceil(extent.x * ppm)));
    t.height = std::max(1, static_cast<int>(std::ceil(extent.y * ppm)));
    t.origin = lo;
    t.ppm = ppm;
    t.depth.assign(static_cast<size_t>(t.width) * t.height, kNoDepth);
    t.color.assign(t.depth.size(), Vector4(0));
    // The top is derived from the rounded-up row count, not from `hi`, so the bottom row ends
    // exactly at `lo`, the picture's origin. 10.1 m at 4 pixels per metre takes 41 rows, putting
    // the top 10.25 m above `lo`.
    Projection project{o, lo, lo.y + t.height / ppm, ppm};

    for (const MinimapSurface& s : surfaces)
        if (s.mesh && !s.transparent) Draw(t, s, project, o, false);

    // Height shading and edge lines, from the opaque surfaces only.
    float d0 = minimap::Depth(region.min, o), d1 = minimap::Depth(region.max, o);
    // Looking along z negates the depth, so either corner may be the lower one. The minimum span
    // keeps a flat map from dividing by zero.
    float dLo = std::min(d0, d1), dSpan = std::max(std::abs(d1 - d0), 1e-3f);
    std::vector<Vector4> shaded = t.color;
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            size_t i = static_cast<size_t>(y) * t.width + x;
            float d = t.depth[i];
            if (d == kNoDepth) continue;
            // The lowest ground is dimmed to 0.82 and the highest raised to 1.12.
            float factor = 0.82f + 0.3f * std::clamp((d - dLo) / dSpan, 0.f, 1.f);
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= t.width || ny[k] >= t.height) continue;
                float nd = t.depth[static_cast<size_t>(ny[k]) * t.width + nx[k]];
                // The line falls on the lower side of a step: floor beside a roof 3 m up is
                // darkened, the roof pixel is not. Opaque pixels next to uncovered ones get it
                // too, but the picture's border does not count.
                if (nd == kNoDepth || nd > d + options.edgeStep) {
                    factor *= 0.55f;
                    break;
                }
            }
            shaded[i] = Vector4(Vector3(t.color[i]) * factor, 1.f);
        }
    }
    t.color = std::move(shaded);

    // Drawn after the shading, so these surfaces get neither height tint nor edge lines.
    for (const MinimapSurface& s : surfaces)
        if (s.mesh && s.transparent) Draw(t, s, project, o, true);

    picture.width = t.width;
    picture.height = t.height;
    picture.origin = lo;
    picture.metresPerPixel = 1 / ppm;
    picture.rgba.resize(static_cast<size_t>(t.width) * t.height * 4);
    for (size_t i = 0; i < t.color.size(); ++i) {
        const Vector4& c = t.color[i];
        picture.rgba[i * 4] = Byte(c.r);
        picture.rgba[i * 4 + 1] = Byte(c.g);
        picture.rgba[i * 4 + 2] = Byte(c.b);
        picture.rgba[i * 4 + 3] = Byte(c.a);
    }
    return picture;
}

std::vector<MinimapSurface> MinimapRaster::SurfacesOf(const GameObject& root) {
    std::vector<MinimapSurface> out;
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(false)) {
        if (!r->enabled() || !r->mesh()) continue;
        // The surface holds a plain pointer to the mesh, so it must be used while that mesh is
        // alive.
        out.push_back({r->mesh(), r->MeshToWorld(), r->material.color, r->material.IsTransparent()});
    }
    return out;
}

std::vector<uint8_t> MinimapRaster::ArrowSprite(int size) {
    size = std::max(size, 4);
    // A chevron, y down: tip, right foot, notch, left foot.
    const Vector2 outer[4] = {{0.5f, 0.04f}, {0.9f, 0.94f}, {0.5f, 0.72f}, {0.1f, 0.94f}};
    Vector2 inner[4];
    const Vector2 centre(0.5f, 0.62f);
    // Shrinking towards a point inside the chevron leaves a dark band all round; the tip moves
    // from y 0.04 to about 0.23.
    for (int i = 0; i < 4; ++i) inner[i] = centre + (outer[i] - centre) * 0.68f;
    auto inside = [](const Vector2(&q)[4], const Vector2& p) {
        auto inTriangle = [&p](const Vector2& a, const Vector2& b, const Vector2& c) {
            float e0 = Edge(a, b, p), e1 = Edge(b, c, p), e2 = Edge(c, a, p);
            return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
        };
        // The chevron is concave, so it is split from tip to notch into two triangles.
        return inTriangle(q[0], q[1], q[2]) || inTriangle(q[0], q[2], q[3]);
    };
    constexpr int kSamples = 4;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int rim = 0, fill = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    Vector2 p((x + (sx + 0.5f) / kSamples) / size, (y + (sy + 0.5f) / kSamples) / size);
                    if (inside(outer, p)) ++rim;
                    if (inside(inner, p)) ++fill;
                }
            }
            if (rim == 0) continue;
            // White is the share of covered samples, while alpha carries the coverage. With 8 of
            // 16 samples in the outline and 4 in the inner shape, the pixel is grey 0.56 at half
            // alpha.
            float white = static_cast<float>(fill) / static_cast<float>(rim);
            uint8_t* px = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            px[0] = px[1] = px[2] = Byte(0.12f + 0.88f * white);
            px[3] = Byte(static_cast<float>(rim) / (kSamples * kSamples));
        }
    }
    return rgba;
}

}  // namespace engine
