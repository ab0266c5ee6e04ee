/*
 * Paints the icon for a given size: a rounded red tile with a faint star and a gold rim, then a
 * slanted S with shadow, glow, outline and bevel. Both shapes are rasterized and turned into
 * distance fields, and the pixel loops read edges, rims and shading from those distances. The tile
 * comes first and the letter's shadow before the letter, as later layers cover earlier ones.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "DistanceField.h"
#include "Noise.h"
#include "Pictures.h"
#include "Raster.h"

namespace paint {

namespace {

constexpr float kPi = 3.14159265f;

// Nine points per corner, starting at the top right and turning a quarter circle each time. The
// corner order must match the rising angle, as the straight sides are simply the jumps from one
// arc to the next.
Contour RoundedSquare(float x, float y, float side, float radius) {
    Contour c;
    const Point corners[4] = {
        {x + side - radius, y + radius},
        {x + side - radius, y + side - radius},
        {x + radius, y + side - radius},
        {x + radius, y + radius},
    };
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 8; ++i) {
            const float a = -kPi / 2 + kPi / 2 * (static_cast<float>(k) + static_cast<float>(i) / 8.f);
            c.push_back({corners[k].x + radius * std::cos(a), corners[k].y + radius * std::sin(a)});
        }
    return c;
}

}  // namespace

std::vector<int> IconSizes() {
    return {16, 22, 24, 32, 48, 64, 128, 256, 512};
}

// Painted at each size rather than shrunk from one picture, so the small icons keep sharp edges;
// every width is a share of the size, so the sizes look alike.
Canvas PaintIcon(int size) {
    const float s = static_cast<float>(size);
    const float px = s / 512.f;  // one pixel of the 512 icon
    Canvas icon(size, size);

    const float margin = 24 * px, side = s - 2 * margin;
    const Mask tile = Rasterize(std::vector<Contour>{RoundedSquare(margin, margin, side, 92 * px)});
    const DistanceField t = Distances(tile, 2);
    const Color ink = Hex("#140c07");
    // The emblem's red, dark at the foot, with a star of the logo's emblem faint behind the letter.
    Contour star;
    for (int i = 0; i < 10; ++i) {
        // Ten points 36 degrees apart, starting straight up and alternating between the long and
        // the short radius, make a star with five tips.
        const float a = -kPi / 2 + kPi * static_cast<float>(i) / 5.f;
        const float r = (i % 2 ? 96.f : 236.f) * px;
        star.push_back({s / 2 + r * std::cos(a), s * 0.53f + r * std::sin(a)});
    }
    const Mask starMask = Rasterize(std::vector<Contour>{star});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dt = t.At(x, y);
            const float cover = std::clamp(0.5f - dt, 0.f, 1.f);
            if (cover <= 0) continue;
            const float v = static_cast<float>(y) / s;
            Color fill = Mix(Hex("#d8321c"), Hex("#4a0806"), Smooth(0.1f, 1.f, v));
            fill = Mix(fill, Hex("#ff6a3c"), starMask.At(x, y) * 0.35f);
            const float grain =
                Fbm(static_cast<float>(x) / (6 * px), static_cast<float>(y) / (6 * px), 3, 31);
            fill = Mix(fill, ink, std::max(grain - 0.55f, 0.f) * 0.5f);
            icon.Over(x, y, fill, cover);
            // The logo's gold rim, inside the tile's edge.
            const float rim = std::clamp(1.f - std::abs(-dt - 9 * px) / std::max(3.2f * px, 0.6f), 0.f, 1.f);
            icon.Over(x, y, Hex("#c98a2e"), rim * cover * 0.9f);
        }

    // The S, leaning forward like the title, over a soft shadow and inside the title's outline.
    const float capHeight = 300 * px, scale = capHeight / 100, lean = 0.18f;
    // The lean pushes the top of the 100 unit letter 18 units right, so 78 becomes 96. At size 512
    // that is 288 pixels, and left is 112.
    const float letterWidth = (78 + 100 * lean) * scale;
    const float left = (s - letterWidth) / 2, top = (s - capHeight) / 2 - 6 * px;
    std::vector<Contour> outline;
    for (const Contour& c : TitleLetterS())
        outline.push_back(Map(c, [&](Point p) {
            return Point{left + (p.x + (100 - p.y) * lean) * scale, top + p.y * scale};
        }));
    const Mask letter = Rasterize(outline, FillRule::Union, 8);
    const float k = capHeight / 194.f;  // the title's capitals are 194 pixels high
    // The margin has to cover the glow, which reads out to 40 * k, plus the neighbours used by the
    // bevel: 64 pixels at size 512.
    const DistanceField d = Distances(letter, static_cast<int>(std::ceil(40 * k)) + 2);
    {
        Mask solid(0, 0, size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) solid.Ref(x, y) = std::clamp(15 * k - d.At(x, y), 0.f, 1.f);
        Mask shadow = Blurred(solid, 12 * k);
        // Mask origins are whole pixels, so the offset is rounded: (12, 19) at size 512 but (0, 1)
        // at size 16.
        shadow.x0 += static_cast<int>(std::lround(8 * k));
        shadow.y0 += static_cast<int>(std::lround(12 * k));
        icon.Fill(shadow, WithAlpha(Hex("#000000"), 0.7f));
    }
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dl = d.At(x, y);
            if (dl > 0 && dl < 40 * k) icon.Add(x, y, Hex("#ff7a1a"), 0.25f * std::exp(-dl / (14 * k)));
            // The outline goes over the glow, and the gold line at 7 * k then runs along the
            // middle of the outline.
            icon.Over(x, y, ink, std::clamp(14.5f * k - dl + 0.5f, 0.f, 1.f));
            const float rim = std::clamp(1.f - std::abs(dl - 7 * k) / std::max(1.6f * k, 0.5f), 0.f, 1.f);
            if (rim > 0) icon.Over(x, y, Hex("#c98a2e"), rim * 0.9f);
            const float cover = std::clamp(0.5f - dl, 0.f, 1.f);
            if (cover <= 0) continue;
            const float v = (static_cast<float>(y) - top) / capHeight;
            Color fill = v < 0.47f ? Mix(Hex("#fffbe6"), Hex("#ffcf4d"), Smooth(0, 0.47f, v))
                                   : Mix(Hex("#c45a08"), Hex("#ffb238"), Smooth(0.47f, 1.05f, v));
            const float depth = -dl;
            if (depth < 9 * k) {
                // Distance grows outwards, so this gradient points out of the letter. Edges facing
                // up and left are lightened and the opposite ones darkened, fading to nothing at
                // depth 9 * k.
                const float gx = d.At(x + 1, y) - d.At(x - 1, y), gy = d.At(x, y + 1) - d.At(x, y - 1);
                const float len = std::sqrt(gx * gx + gy * gy);
                // In the middle of a stroke the differences can cancel out; the test avoids
                // dividing by zero there.
                if (len > 1e-3f) {
                    const float facing = (gx * -0.55f + gy * -0.83f) / len;
                    const float bevel = (1 - depth / (9 * k)) * 0.65f;
                    fill = facing > 0 ? Mix(fill, Hex("#ffffff"), facing * bevel)
                                      : Mix(fill, Hex("#3a1a04"), -facing * bevel);
                }
            }
            // Dividing by px puts the diagonal shine at the same place in every size: on the 512
            // icon it crosses x = 256 at y = 222.
            const float sweep = (static_cast<float>(x) * 0.8f + static_cast<float>(y) * 1.6f) / px;
            fill = Mix(fill, Hex("#ffffff"), std::exp(-std::pow((sweep - 560.f) / 30.f, 2.f)) * 0.5f);
            icon.Over(x, y, fill, cover);
        }
    return icon;
}

}  // namespace paint
