#include <algorithm>
#include <cmath>
#include <vector>

#include "DistanceField.h"
#include "Noise.h"
#include "Pictures.h"
#include "Raster.h"

namespace paint {

namespace {

// The letters of the title in units of a 100-high capital, y down: angular, stencil-cut capitals
// with chamfered corners. A letter's pieces may overlap; a hole is a contour of its own in a letter
// filled even-odd.
struct Glyph {
    float width;
    std::vector<Contour> contours;
    FillRule rule = FillRule::Union;
};

Glyph LetterS() {
    return {78,
            {{{12, 0},
              {78, 0},
              {78, 22},
              {28, 22},
              {28, 38},
              {64, 38},
              {78, 52},
              {78, 88},
              {66, 100},
              {0, 100},
              {0, 78},
              {50, 78},
              {50, 62},
              {14, 62},
              {0, 48},
              {0, 12}}}};
}

Glyph LetterK() {
    return {82,
            {Rect(0, 0, 26, 100),
             {{24, 40}, {54, 0}, {82, 0}, {42, 58}, {24, 58}},
             {{26, 50}, {46, 40}, {82, 100}, {52, 100}, {26, 64}}}};
}

Glyph LetterI() {
    return {26, {Rect(0, 0, 26, 100)}};
}

Glyph LetterR() {
    return {80,
            {{{0, 0},
              {64, 0},
              {80, 16},
              {80, 44},
              {68, 56},
              {80, 100},
              {52, 100},
              {42, 62},
              {26, 62},
              {26, 100},
              {0, 100}},
             {{26, 20}, {50, 20}, {54, 24}, {54, 38}, {50, 42}, {26, 42}}},
            FillRule::EvenOdd};
}

Glyph LetterM() {
    return {92,
            {{{0, 100},
              {0, 0},
              {26, 0},
              {46, 38},
              {66, 0},
              {92, 0},
              {92, 100},
              {66, 100},
              {66, 46},
              {52, 72},
              {40, 72},
              {26, 46},
              {26, 100}}}};
}

Glyph LetterH() {
    // One outline, so the even-odd rule sees no overlaps.
    return {76,
            {{{0, 0},
              {26, 0},
              {26, 38},
              {50, 38},
              {50, 0},
              {76, 0},
              {76, 100},
              {50, 100},
              {50, 62},
              {26, 62},
              {26, 100},
              {0, 100}}}};
}

constexpr float kGap = 12;
constexpr float kLean = 0.18f;  // forward slant: x moves right by this much per unit of height

}  // namespace

std::vector<Contour> TitleLetterS() {
    return LetterS().contours;
}

Canvas PaintLogo() {
    constexpr int kWidth = 1400, kHeight = 380;
    const std::vector<Glyph> word = {LetterS(), LetterK(), LetterI(), LetterR(),
                                     LetterM(), LetterI(), LetterS(), LetterH()};
    float units = -kGap;
    for (const Glyph& g : word) units += g.width + kGap;
    units += 100 * kLean;
    const float scale = 1240.f / units;
    const float capTop = 52, capHeight = 100 * scale;
    const float left = (kWidth - units * scale) / 2;

    // Each letter on its own (its pieces may overlap, its holes are even-odd), then together.
    Mask letters(0, 0, kWidth, kHeight);
    float pen = 0;
    for (const Glyph& g : word) {
        std::vector<Contour> outline;
        for (const Contour& c : g.contours)
            outline.push_back(Map(c, [&](Point p) {
                return Point{left + (pen + p.x + (100 - p.y) * kLean) * scale, capTop + p.y * scale};
            }));
        const Mask letter = Rasterize(outline, g.rule, 8);
        for (int y = letter.y0; y < letter.y0 + letter.height; ++y)
            for (int x = letter.x0; x < letter.x0 + letter.width; ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight)
                    letters.Ref(x, y) = std::max(letters.Ref(x, y), letter.At(x, y));
        pen += g.width + kGap;
    }
    const DistanceField d = Distances(letters, 60);

    // The emblem under the word: two blades narrowing towards a star.
    const float barY = capTop + capHeight + 30, barH = 18, mid = kWidth / 2.f;
    std::vector<Contour> emblem = {
        {{left + 40, barY + barH}, {mid - 44, barY + barH}, {mid - 34, barY}, {left + 60, barY + 4}},
        {{mid + 34, barY},
         {kWidth - left - 40, barY},
         {kWidth - left - 60, barY + barH - 4},
         {mid + 44, barY + barH}},
    };
    Contour star;
    for (int i = 0; i < 10; ++i) {
        const float a = -1.5707963f + 3.14159265f * static_cast<float>(i) / 5.f;
        const float r = i % 2 ? 13.f : 32.f;
        star.push_back({mid + r * std::cos(a), barY + barH / 2 + r * std::sin(a)});
    }
    emblem.push_back(star);
    const Mask emblemMask = Rasterize(emblem);
    const DistanceField e = Distances(emblemMask, 30);

    Canvas logo(kWidth, kHeight);
    const Color ink = Hex("#140c07");
    // Shadow under everything, down and to the right.
    {
        Mask solid(0, 0, kWidth, kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                solid.Ref(x, y) = std::clamp(15.f - std::min(d.At(x, y), e.At(x, y)), 0.f, 1.f);
        Mask shadow = Blurred(solid, 12);
        shadow.x0 += 10;
        shadow.y0 += 16;
        logo.Fill(shadow, WithAlpha(Hex("#000000"), 0.75f));
    }
    const Color glow = Hex("#ff7a1a");
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float dl = d.At(x, y);
            // A warm glow around the letters, then the dark outline with a thin gold line in it.
            if (dl > 0 && dl < 60) logo.Add(x, y, glow, 0.22f * std::exp(-dl / 14.f));
            logo.Over(x, y, ink, std::clamp(14.5f - dl, 0.f, 1.f));
            const float rim = std::clamp(1.f - std::abs(dl - 7.f) / 1.6f, 0.f, 1.f);
            if (rim > 0) logo.Over(x, y, Hex("#c98a2e"), rim * 0.9f);
            const float cover = std::clamp(0.5f - dl, 0.f, 1.f);
            if (cover <= 0) continue;

            // Chrome gold: pale above the horizon line at 47 % of the height, deep orange under
            // it, brightening again towards the foot as if lit from the ground.
            const float t = (static_cast<float>(y) - capTop) / capHeight;
            Color fill = t < 0.47f ? Mix(Hex("#fffbe6"), Hex("#ffcf4d"), Smooth(0, 0.47f, t))
                                   : Mix(Hex("#c45a08"), Hex("#ffb238"), Smooth(0.47f, 1.05f, t));
            // Bevel: within 9 px of the edge the face tilts towards the light from the upper left.
            const float depth = -dl;
            if (depth < 9) {
                const float gx = d.At(x + 1, y) - d.At(x - 1, y), gy = d.At(x, y + 1) - d.At(x, y - 1);
                const float len = std::sqrt(gx * gx + gy * gy);
                if (len > 1e-3f) {
                    const float facing = (gx * -0.55f + gy * -0.83f) / len;
                    const float k = (1 - depth / 9) * 0.65f;
                    fill = facing > 0 ? Mix(fill, Hex("#ffffff"), facing * k)
                                      : Mix(fill, Hex("#3a1a04"), -facing * k);
                }
            }
            // A glint sweeping across, and worn spots so the metal looks used.
            const float sweep = static_cast<float>(x) * 0.8f + static_cast<float>(y) * 1.6f;
            const float glint = std::exp(-std::pow((sweep - 880.f) / 26.f, 2.f));
            fill = Mix(fill, Hex("#ffffff"), glint * 0.55f);
            const float wear = Fbm(static_cast<float>(x) / 4.f, static_cast<float>(y) / 4.f, 3, 77);
            if (wear > 0.7f) fill = Mix(fill, Hex("#7a3c08"), std::min((wear - 0.7f) * 3.f, 0.3f));
            logo.Over(x, y, fill, cover);
            // A dark line just inside the edge keeps the letters crisp against their rim.
            logo.Over(x, y, ink, std::clamp(1.f - std::abs(depth - 1.2f) / 1.2f, 0.f, 1.f) * 0.6f);
        }
    // The emblem: red blades and star with the same dark outline.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float de = e.At(x, y);
            if (de > 9) continue;
            logo.Over(x, y, ink, std::clamp(8.5f - de, 0.f, 1.f));
            const float cover = std::clamp(0.5f - de, 0.f, 1.f);
            if (cover <= 0) continue;
            const float t = (static_cast<float>(y) - (barY - 32)) / 64.f;
            Color fill = Mix(Hex("#ff5a3c"), Hex("#a3140c"), std::clamp(t, 0.f, 1.f));
            if (-de < 3) fill = Mix(fill, Hex("#ffb199"), (1 + de / 3) * 0.5f);
            logo.Over(x, y, fill, cover);
        }
    return logo;
}

}  // namespace paint
