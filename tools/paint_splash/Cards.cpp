/*
 * Paints the splash pictures in code: four scenes, a card frame, and the frame and fill of a bar.
 * A painter makes its own Canvas, lays shapes on it from back to front and returns it, keeping
 * nothing between calls. Shapes go from contours through Rasterize to a coverage mask, which
 * Canvas::Fill colours either flat or by a function of x and y. Later fills cover earlier ones, so
 * moving a statement changes which layer hides which. Band, Glow, Vignette and Figure hold the
 * steps that several scenes share.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "Figures.h"
#include "Noise.h"
#include "Pictures.h"
#include "Raster.h"

namespace paint {

namespace {

// Band and Vignette are tied to this size, so they suit the four scenes but not the frames and the
// bar fill, which set sizes of their own.
constexpr int kW = 640, kH = 360;

// Masks the ground below a height line: top gives the y of the crest for an x, and the mask is
// filled from there down to bottom. A column whose crest lies at or below bottom gets no coverage.
Mask Band(const std::function<float(float)>& top, int bottom = kH) {
    Mask m(0, 0, kW, bottom);
    for (int x = 0; x < kW; ++x) {
        const float t = top(static_cast<float>(x) + 0.5f);
        // The row that the crest passes through gets partial coverage, which smooths the edge:
        // with t = 200.25, row 200 gets 0.75 and row 201 gets 1. A crest above the picture starts
        // at row 0, so no negative row is written.
        for (int y = std::max(0, static_cast<int>(t)); y < bottom; ++y)
            m.Ref(x, y) = std::clamp(static_cast<float>(y) + 1 - t, 0.f, 1.f);
    }
    return m;
}

// Adds light that fades exponentially from the centre. The centre is cut to whole pixels, so
// moving a glow by a fraction may change nothing.
void Glow(Canvas& c, float cx, float cy, float radius, const Color& color, float strength) {
    // At four radii the light is down to exp(-4), about 2% of its strength, so the edge of the
    // square hardly shows. The square may pass the canvas edge: the sun in PaintCardTeam has r =
    // 104 around y = 60, so Add is called with negative rows.
    const int r = static_cast<int>(radius * 4);
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            c.Add(static_cast<int>(cx) + x, static_cast<int>(cy) + y, color,
                  strength * std::exp(-std::hypot(static_cast<float>(x), static_cast<float>(y)) / radius));
}

void Vignette(Canvas& c, float strength) {
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Both axes run from -1 to 1 whatever the aspect ratio, so the darkening is an
            // ellipse. A corner lies at about 1.41, short of the 1.6 where the ramp ends, so even
            // there it stays under strength.
            const float u = (static_cast<float>(x) / kW - 0.5f) * 2,
                        v = (static_cast<float>(y) / kH - 0.5f) * 2;
            c.Over(x, y, Hex("#000000"), Smooth(0.6f, 1.6f, std::sqrt(u * u + v * v)) * strength);
        }
}

// Places a figure by the ground it stands on: feet is the picture's y for the soles, and x is
// where the left of the figure's frame goes, or the right when mirrored.
void Figure(Canvas& c, const std::vector<Contour>& shape, float scale, float x, float feet, bool mirror,
            const Color& body, const Color& rim, int rimX) {
    // Figures have their soles at y = 200 in their own units, so the frame's origin goes 200 *
    // scale above the feet: feet 336 at scale 0.72 gives 336 - 144 = 192.
    const Mask m = Rasterize(Placed(shape, scale, x, feet - 200 * scale, mirror));
    c.Fill(m, body);
    // The rim is taken from the mask after placing, so rimX counts picture pixels and does not
    // flip along with a mirrored figure.
    c.Fill(RimLight(m, rimX, 1), rim);
}

}  // namespace

Canvas PaintCardTeam() {
    Canvas c(kW, kH);
    c.Wash([](float x, float y) {
        Color sky = Mix(Hex("#4f8fc9"), Hex("#f2d7a6"), Smooth(0, 200, y));
        return Mix(sky, Hex("#fff4d6"), 0.6f * std::exp(-std::hypot(x - 520, y - 60) / 120));
    });
    Glow(c, 520, 60, 26, Hex("#fff2c4"), 0.6f);
    // Returns a crest function for Band. The inner lambda copies its values because dune's
    // parameters are gone by the time Band calls it. A different seed gives a dune another
    // outline.
    auto dune = [](float base, float amp, float scale, std::uint32_t seed) {
        return [=](float x) { return base - amp * Fbm(x / scale, 0.5f, 4, seed); };
    };
    c.Fill(Band(dune(210, 40, 160, 1)),
           [](float, float y) { return Mix(Hex("#d9b27a"), Hex("#c8955a"), Smooth(170, 260, y)); });
    // A walled compound with a watchtower on the far dune.
    std::vector<Contour> compound = {Rect(300, 170, 170, 34),
                                     Rect(330, 150, 60, 20),
                                     Rect(430, 118, 20, 86),
                                     {{420, 118}, {460, 118}, {454, 104}, {426, 104}}};
    // Painted between the far dune and the middle one, so the nearer sand can cover the foot of
    // the walls.
    c.Fill(Rasterize(compound), Hex("#a87a4e"));
    c.Fill(Rasterize(std::vector<Contour>{Rect(300, 170, 170, 6), Rect(420, 116, 40, 4)}), Hex("#8a5f3a"));
    c.Fill(Band(dune(262, 36, 220, 2)),
           [](float, float y) { return Mix(Hex("#e3b777"), Hex("#b07a44"), Smooth(230, 330, y)); });
    c.Fill(Band(dune(330, 30, 260, 3)),
           [](float, float y) { return Mix(Hex("#8e5c33"), Hex("#5e3a20"), Smooth(300, 360, y)); });
    // Blue team in front, red team across the dune, tracers between.
    const Color blue = Hex("#1c2a44"), blueRim = WithAlpha(Hex("#9fd0ff"), 0.8f);
    // Depth comes from scale and ground line together: the near soldiers are large with feet at
    // 336 and 326, the far ones less than half that size with feet at 262 and 252.
    Figure(c, SoldierAiming(), 0.72f, 70, 336, false, blue, blueRim, 2);
    Figure(c, SoldierPatrolling(), 0.62f, 150, 326, false, blue, blueRim, 2);
    const Color red = Hex("#4a1c1a"), redRim = WithAlpha(Hex("#ffb08a"), 0.7f);
    Figure(c, SoldierAiming(), 0.34f, 560, 262, true, red, redRim, 1);
    Figure(c, SoldierAiming(), 0.3f, 500, 252, true, red, redRim, 1);
    std::vector<Contour> tracers = {Segment({190, 226}, {300, 216}, 2), Segment({330, 214}, {420, 206}, 2),
                                    Segment({470, 214}, {380, 222}, 2)};
    c.Fill(Rasterize(tracers), WithAlpha(Hex("#fff1a0"), 0.9f));
    // The flash sits just past the first soldier's muzzle. His rifle ends at (150, 54) in figure
    // units, which lands at 70 + 150 * 0.72 = 178 and 192 + 54 * 0.72, about 231. Move the glow if
    // the soldier moves.
    Glow(c, 184, 228, 6, Hex("#ffcf5a"), 0.9f);
    Glow(c, 476, 213, 4, Hex("#ffb05a"), 0.8f);
    // The crosshair on the nearer enemy.
    const float hx = 543, hy = 226;
    std::vector<Contour> cross = {
        Segment({hx - 26, hy}, {hx - 10, hy}, 2), Segment({hx + 10, hy}, {hx + 26, hy}, 2),
        Segment({hx, hy - 26}, {hx, hy - 10}, 2), Segment({hx, hy + 10}, {hx, hy + 26}, 2)};
    // Under the even-odd rule the inner ellipse cancels the outer one, leaving a ring two pixels
    // wide. A union of the two would give a solid disc.
    const Mask ring =
        Rasterize(std::vector<Contour>{Ellipse(hx, hy, 19, 19), Ellipse(hx, hy, 17, 17)}, FillRule::EvenOdd);
    c.Fill(ring, WithAlpha(Hex("#ff3b30"), 0.9f));
    c.Fill(Rasterize(cross), WithAlpha(Hex("#ff3b30"), 0.9f));
    // Warm haze over the finished scene, figures included: opacity 0.12 down to y = 150, fading to
    // nothing at y = 300.
    c.Wash([](float, float y) { return WithAlpha(Hex("#ffd9a0"), 0.12f * (1 - Smooth(150, 300, y))); });
    Vignette(c, 0.5f);
    return c;
}

Canvas PaintCardZombies() {
    Canvas c(kW, kH);
    // The pale light in the sky is centred on (470, 90), as are the moon disc and the glow below,
    // so the three have to move together.
    c.Wash([](float x, float y) {
        Color sky = Mix(Hex("#04110f"), Hex("#16372f"), Smooth(0, 240, y));
        return Mix(sky, Hex("#a9d6b5"), 0.5f * std::exp(-std::hypot(x - 470, y - 90) / 90));
    });
    c.Fill(Rasterize(Ellipse(470, 90, 46, 46, 64)), Hex("#e8f3da"));
    // Craters on the moon.
    for (const auto& [x, y, r] : std::vector<std::array<float, 3>>{{456, 80, 9}, {486, 104, 7}, {480, 72, 5}})
        c.Fill(Rasterize(Ellipse(x, y, r, r)), WithAlpha(Hex("#b9cdb0"), 0.8f));
    Glow(c, 470, 90, 40, Hex("#9fe0b0"), 0.25f);
    // Dead trees and leaning crosses on the hill.
    c.Fill(Band([](float x) { return 250 - 40 * Fbm(x / 200, 0.3f, 4, 7); }), Hex("#0b1a16"));
    // Both trees draw from this one generator, so a change to the first tree also changes the
    // shape of the second.
    Random rng(9);
    std::vector<Contour> trees;
    // A std::function, because the lambda has to call itself by name. The segment is added before
    // the depth test, so depth 0 still draws a twig: a start at depth 5 gives 63 segments, from 8
    // pixels wide at the trunk down to 1.5.
    std::function<void(Point, float, float, int)> branch = [&](Point p, float angle, float len, int depth) {
        const Point q{p.x + std::cos(angle) * len, p.y + std::sin(angle) * len};
        trees.push_back(Segment(p, q, std::max(1.5f, static_cast<float>(depth) * 1.6f)));
        if (depth == 0) return;
        branch(q, angle - rng.Range(0.3f, 0.7f), len * rng.Range(0.6f, 0.75f), depth - 1);
        branch(q, angle + rng.Range(0.3f, 0.7f), len * rng.Range(0.6f, 0.75f), depth - 1);
    };
    // Angles are in radians with y growing downwards, so -1.57 points straight up and -1.65 leans
    // slightly left.
    branch({90, 262}, -1.57f, 60, 5);
    branch({590, 250}, -1.65f, 46, 4);
    c.Fill(Rasterize(trees), Hex("#050c0a"));
    std::vector<Contour> crosses;
    for (const auto& [x, lean] :
         std::vector<std::pair<float, float>>{{200, 0.1f}, {260, -0.15f}, {380, 0.2f}, {420, -0.05f}}) {
        // Repeats the hill's crest formula, noise seed included, so that the crosses follow the
        // ground; change both together. The extra 8 sets the foot of the post below the crest.
        const float base = 250 - 40 * Fbm(x / 200, 0.3f, 4, 7) + 8;
        crosses.push_back(Segment({x, base}, {x + lean * 40, base - 40}, 5));
        // The bar sits 28 up a post of 40 and is shifted by lean * 28, which keeps its middle on
        // the slanted post. With lean 0.2 the top moves 8 pixels and the bar 5.6.
        crosses.push_back(Segment({x - 12 + lean * 28, base - 28}, {x + 12 + lean * 28, base - 28}, 5));
    }
    c.Fill(Rasterize(crosses), Hex("#07110e"));
    // The horde, and fog rolling between them.
    c.Fill(Band([](float x) { return 320 - 16 * Fbm(x / 160, 2.5f, 3, 8); }), Hex("#06100d"));
    struct Walker {
        float x, feet, scale, lean;
        bool mirror;
    };
    // List order is painting order, so where two walkers overlap the later entry covers the
    // earlier.
    for (const Walker& z : std::vector<Walker>{{120, 300, 0.5f, 6, false},
                                               {260, 318, 0.72f, 8, false},
                                               {400, 306, 0.58f, 4, true},
                                               {540, 330, 0.86f, 10, true},
                                               {330, 292, 0.4f, 6, false}}) {
        const Mask m = Rasterize(Placed(Zombie(z.lean), z.scale, z.x, z.feet - 200 * z.scale, z.mirror));
        c.Fill(m, Hex("#0a1612"));
        c.Fill(RimLight(m, z.mirror ? -1 : 1, 1), WithAlpha(Hex("#8fe0a8"), 0.7f));
        const float sign = z.mirror ? -1.f : 1.f;
        // The eyes follow the head, which Zombie centres at (56 + lean, 30). For the first walker
        // this gives 120 + 66 * 0.5 = 153 and 300 - 100 + 14 = 214. When mirrored, figure units
        // count leftwards from x, hence the sign.
        const float ex = z.x + sign * (60 + z.lean) * z.scale, ey = z.feet - 200 * z.scale + 28 * z.scale;
        Glow(c, ex - 3 * z.scale, ey, 1.5f, Hex("#ff4030"), 1.2f);
        Glow(c, ex + 4 * z.scale, ey, 1.5f, Hex("#ff4030"), 1.2f);
    }
    // Fog comes after the walkers so that it veils them. It starts at row 180 because its height
    // ramp is zero there.
    for (int y = 180; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Dividing x by 90 but y by 30 stretches the noise sideways into flat banks.
            const float n = Fbm(static_cast<float>(x) / 90, static_cast<float>(y) / 30, 5, 12);
            c.Over(x, y, Hex("#6fae8c"),
                   Smooth(0.45f, 0.8f, n) * Smooth(180, 320, static_cast<float>(y)) * 0.45f);
        }
    Vignette(c, 0.7f);
    return c;
}

Canvas PaintCardSniper() {
    Canvas c(kW, kH, Hex("#000000"));
    const float cx = 320, cy = 180, r = 160;
    // The view through the scope: a hill village at dawn.
    Canvas view(kW, kH);
    // The view is painted whole on its own canvas and copied through the lens circle further down,
    // so whatever should be seen in the scope must be drawn on it before that loop.
    view.Wash([](float, float y) {
        return Mix(Mix(Hex("#f3a46b"), Hex("#ffd9a8"), Smooth(0, 120, y)), Hex("#e8c49a"),
                   Smooth(150, 200, y));
    });
    view.Fill(Band([](float x) { return 210 - 46 * Fbm(x / 180, 0.5f, 4, 5); }), Hex("#8f6a5a"));
    std::vector<Contour> houses = {Rect(250, 176, 46, 34),
                                   {{244, 178}, {273, 154}, {302, 178}},
                                   Rect(318, 186, 60, 28),
                                   Rect(372, 170, 24, 44),
                                   {{368, 172}, {384, 150}, {400, 172}}};
    view.Fill(Rasterize(houses), Hex("#5f4038"));
    view.Fill(Rasterize(std::vector<Contour>{Rect(260, 188, 8, 10), Rect(334, 196, 10, 8)}), Hex("#ffcf80"));
    view.Fill(Band([](float x) { return 262 - 24 * Fbm(x / 120, 3.5f, 4, 6); }), Hex("#4d3a35"));
    // The target at the centre, on a rooftop.
    const Mask target = Rasterize(Placed(SoldierAiming(), 0.3f, 336, 186 - 60, true));
    view.Fill(target, Hex("#2a1a18"));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
            // Gives the lens a soft edge one pixel wide: full at distance 159 or less, half at
            // 159.5, nothing from 160 on.
            const float inside = std::clamp(r - d, 0.f, 1.f);
            if (inside <= 0) continue;
            Color v = view.Get(x, y);
            // Lens tint and darkening at the rim.
            v = Mix(v, Hex("#203040"), Smooth(r * 0.65f, r, d) * 0.7f);
            c.Over(x, y, v, inside);
        }
    std::vector<Contour> reticle = {
        Segment({cx - r, cy}, {cx - 8, cy}, 2),  Segment({cx + 8, cy}, {cx + r, cy}, 2),
        Segment({cx, cy - r}, {cx, cy - 8}, 2),  Segment({cx, cy + 8}, {cx, cy + r}, 2),
        Segment({cx - r, cy}, {cx - 70, cy}, 5), Segment({cx + 70, cy}, {cx + r, cy}, 5),
        Segment({cx, cy + 70}, {cx, cy + r}, 5)};
    // Marks every 12 pixels from 12 to 60, ending before the thick bars that start at 70. They go
    // below, right and left, not above the centre.
    for (int i = 1; i <= 5; ++i) {
        const float o = 12.f * i;
        reticle.push_back(Segment({cx - 4, cy + o}, {cx + 4, cy + o}, 2));
        reticle.push_back(Segment({cx + o, cy - 4}, {cx + o, cy + 4}, 2));
        reticle.push_back(Segment({cx - o, cy - 4}, {cx - o, cy + 4}, 2));
    }
    c.Fill(Rasterize(reticle), Hex("#050505"));
    c.Fill(Rasterize(Ellipse(cx, cy, 2.5f, 2.5f, 16)), Hex("#ff2a1a"));
    Glow(c, cx, cy, 3, Hex("#ff2a1a"), 0.6f);
    // A reflection across the glass and the scope's tube around it.
    const Mask glare = Rasterize(std::vector<Contour>{Ellipse(cx - 40, cy - 60, 120, 40, 48)});
    c.Fill(glare, [&](float x, float y) {
        return WithAlpha(Hex("#ffffff"), std::clamp(r - std::hypot(x - cx, y - cy), 0.f, 1.f) * 0.06f);
    });
    const Mask tube =
        Rasterize(std::vector<Contour>{Ellipse(cx, cy, r + 14, r + 14, 96), Ellipse(cx, cy, r, r, 96)},
                  FillRule::EvenOdd);
    c.Fill(tube, [&](float x, float y) {
        return Mix(Hex("#2b2f33"), Hex("#0c0d0f"), Smooth(cy - r, cy + r, y + (x - cx) * 0.3f));
    });
    return c;
}

Canvas PaintCardArsenal() {
    Canvas c(kW, kH);
    // Brushed steel lit from above.
    c.Wash([](float x, float y) {
        // x is scaled down and y up, so the noise runs in long horizontal streaks like brush
        // marks.
        const float brush = ValueNoise(x / 200, y * 1.5f, 31) * 0.5f + ValueNoise(x / 40, y * 3, 32) * 0.5f;
        Color steel = Mix(Hex("#2c3238"), Hex("#14171a"), Smooth(0, kH, y));
        steel = Mix(steel, Hex("#56606a"), 0.5f * std::exp(-std::hypot(x - 320, y - 40) / 260));
        return Scale(steel, 0.9f + brush * 0.2f);
    });
    std::vector<Contour> rivets;
    for (float x : {22.f, 618.f})
        for (float y : {22.f, 338.f}) rivets.push_back(Ellipse(x, y, 6, 6, 16));
    c.Fill(Rasterize(rivets), Hex("#5a646e"));
    // Builds a gradient in two steps for an object starting at top, with the first step taking 35%
    // of the height. For the rifle, metal(56, 150) changes over at 108.5 and ends at 206.
    auto metal = [](float top, float height) {
        return [=](float, float y) {
            return Mix(Mix(Hex("#5d6670"), Hex("#2a3036"), Smooth(top, top + height * 0.35f, y)),
                       Hex("#0d0f12"), Smooth(top + height * 0.35f, top + height, y));
        };
    };
    // A rifle across the plate, a pistol under it, grenades and rounds beside them.
    const auto rifle = Placed(Rifle(), 2.4f, 70, 80);
    const Mask r = Rasterize(rifle);
    Mask shadow = Blurred(r, 8);
    // Moving the mask's origin shifts the whole shadow without touching its pixels. It must be
    // filled before the rifle, or it would darken the metal.
    shadow.x0 += 8;
    shadow.y0 += 14;
    c.Fill(shadow, WithAlpha(Hex("#000000"), 0.6f));
    c.Fill(r, metal(56, 150));
    // The details share the rifle's frame, so scale and position must match those used for the
    // body.
    c.Fill(Rasterize(Placed(RifleDetails(), 2.4f, 70, 80)), Hex("#07080a"));
    c.Fill(RimLight(r, 0, 2), WithAlpha(Hex("#c9d6e0"), 0.8f));
    const Mask p = Rasterize(Placed(Pistol(), 1.5f, 80, 240));
    Mask ps = Blurred(p, 6);
    ps.x0 += 6;
    ps.y0 += 10;
    c.Fill(ps, WithAlpha(Hex("#000000"), 0.6f));
    c.Fill(p, metal(238, 100));
    c.Fill(Rasterize(Placed(PistolDetails(), 1.5f, 80, 240)), Hex("#07080a"));
    c.Fill(RimLight(p, 0, 2), WithAlpha(Hex("#c9d6e0"), 0.8f));
    for (float gx : {330.f, 400.f}) {
        const std::vector<Contour> grenade = {Ellipse(gx, 292, 26, 32, 40), Rect(gx - 9, 250, 18, 14),
                                              Segment({gx + 6, 254}, {gx + 24, 296}, 5)};
        const Mask g = Rasterize(grenade);
        c.Fill(g, [gx](float x, float y) {
            // The highlight is centred at (gx - 10, 278), up and to the left of the body's middle
            // at (gx, 292).
            const float lit = std::exp(-std::hypot(x - gx + 10, y - 278) / 22);
            return Mix(Hex("#2f3a24"), Hex("#7d9460"), lit);
        });
        c.Fill(RimLight(g, 0, 2), WithAlpha(Hex("#dfe8c8"), 0.6f));
    }
    for (int i = 0; i < 5; ++i) {
        const float bx = 470 + i * 26;
        const std::vector<Contour> round = {Rect(bx, 262, 16, 44), Ellipse(bx + 8, 262, 8, 14, 20)};
        const Mask b = Rasterize(round);
        // Shading runs across the round, so the function needs its own bx: light at the left edge
        // and dark 16 pixels further right.
        c.Fill(b,
               [bx](float x, float) { return Mix(Hex("#f0c46a"), Hex("#8a5a1c"), Smooth(bx, bx + 16, x)); });
        c.Fill(Rasterize(Rect(bx, 296, 16, 10)), Hex("#b07a2a"));
    }
    Vignette(c, 0.55f);
    return c;
}

Canvas PaintCardFrame() {
    constexpr int w = 600, h = 348, border = 12;
    Canvas c(w, h);
    // Even-odd leaves a border 12 pixels wide and paints nothing in the middle. The two thin lines
    // that follow lie on top of this border, along its inner and outer edges.
    const Mask frame = Rasterize(
        std::vector<Contour>{Rect(0, 0, w, h), Rect(border, border, w - 2 * border, h - 2 * border)},
        FillRule::EvenOdd);
    c.Fill(frame, [](float, float y) { return Mix(Hex("#3b4148"), Hex("#16191c"), y / h); });
    const Mask inner =
        Rasterize(std::vector<Contour>{Rect(border - 2, border - 2, w - 2 * border + 4, h - 2 * border + 4),
                                       Rect(border, border, w - 2 * border, h - 2 * border)},
                  FillRule::EvenOdd);
    c.Fill(inner, Hex("#0a0b0c"));
    const Mask outer =
        Rasterize(std::vector<Contour>{Rect(0, 0, w, h), Rect(1.5f, 1.5f, w - 3, h - 3)}, FillRule::EvenOdd);
    c.Fill(outer, Hex("#6a737c"));
    // Orange brackets on the corners.
    std::vector<Contour> corners;
    for (int sx : {0, 1})
        for (int sy : {0, 1}) {
            const float x = sx ? w - 4.f : 4.f, y = sy ? h - 4.f : 4.f;
            // The signs point inwards from the corner, so one outline serves four corners. Top
            // left runs from (4, 4) to (58, 4) and down to (4, 50), with arms 6 thick that stay
            // within the border of 12.
            const float dx = sx ? -1.f : 1.f, dy = sy ? -1.f : 1.f;
            corners.push_back({{x, y},
                               {x + dx * 54, y},
                               {x + dx * 48, y + dy * 6},
                               {x + dy * 0 + dx * 6, y + dy * 6},
                               {x + dx * 6, y + dy * 40},
                               {x, y + dy * 46}});
        }
    c.Fill(Rasterize(corners), Hex("#ff8a1e"));
    return c;
}

Canvas PaintBarFrame() {
    constexpr int w = 1232, h = 52;
    Canvas c(w, h);
    // A parallelogram whose top edge is moved right by cut, so both ends slant the same way inside
    // a box ww wide.
    auto slanted = [](float x, float y, float ww, float hh, float cut) {
        return Contour{{x + cut, y}, {x + ww, y}, {x + ww - cut, y + hh}, {x, y + hh}};
    };
    Mask shadow = Blurred(Rasterize(slanted(4, 6, w - 8, h - 10, 14)), 4);
    c.Fill(shadow, WithAlpha(Hex("#000000"), 0.6f));
    const Mask body = Rasterize(slanted(2, 2, w - 4, h - 6, 14));
    c.Fill(body, [](float, float y) { return WithAlpha(Mix(Hex("#2a2f35"), Hex("#0e1013"), y / h), 0.92f); });
    const Mask edge =
        Rasterize(std::vector<Contour>{slanted(2, 2, w - 4, h - 6, 14), slanted(4, 4, w - 8, h - 10, 14)},
                  FillRule::EvenOdd);
    c.Fill(edge, Hex("#7a838c"));
    // The track the fill runs in: 1200 x 24 in the middle of the frame.
    c.Fill(Rasterize(Rect(16, 12, 1200, 24)), Hex("#050607"));
    std::vector<Contour> ticks;
    // The nine ticks split the 1200 pixel track into tenths: the first is at 16 + 120 = 136 and
    // the last at 1096, just below the track.
    for (int i = 1; i < 10; ++i) ticks.push_back(Rect(16 + 120.f * i, 36, 2, 6));
    c.Fill(Rasterize(ticks), Hex("#59616a"));
    return c;
}

// Colour depends on y alone, so the columns are alike and the strip can be stretched sideways
// without change. Its height of 24 matches the track in PaintBarFrame.
Canvas PaintBarFill() {
    constexpr int w = 16, h = 24;
    Canvas c(w, h);
    c.Wash([](float, float y) {
        const float t = y / h;
        Color fill = Mix(Hex("#ffd070"), Hex("#ff8a1e"), Smooth(0.1f, 0.55f, t));
        fill = Mix(fill, Hex("#b64a06"), Smooth(0.6f, 1.f, t));
        if (y < 3) fill = Mix(fill, Hex("#fff4cf"), 0.7f);
        return fill;
    });
    return c;
}

}  // namespace paint
