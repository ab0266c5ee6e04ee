/*
 * Paints a dusk battlefield 2340 by 1080 pixels, from the sky at the back to the figures in front,
 * on a single canvas. PaintBackdrop calls one function per layer, and what is painted later covers
 * what is already there, so the order of the calls is the depth of the scene. The three ridge
 * functions give the height of the land at a column; they shape the land masks and also set the
 * footing of the objects on them. City hands the places of its fires to Smoke through a vector.
 * Layers with random detail seed their own generators, so a change to the draws of one layer
 * leaves the others as they were.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Figures.h"
#include "Noise.h"
#include "Pictures.h"
#include "Raster.h"

namespace paint {

namespace {

constexpr int kWidth = 2340, kHeight = 1080;
// Sky, Clouds and Sun measure their glow from this centre, and City cuts its blocks low near its
// column, so moving the sun shifts all of them together.
constexpr float kSunX = 1720, kSunY = 640;

// Colour stops down a gradient, `at` rising.
struct Stop {
    float at;
    Color color;
};

// Blends half of Smooth's weight with half of a straight-line weight, so the bend at a stop is
// softened while the colour still moves. `stops` must not be empty; a `t` outside the stops gets
// the first or last colour.
Color Gradient(const std::vector<Stop>& stops, float t) {
    if (t <= stops.front().at) return stops.front().color;
    // Reaching stop i means `t` is above stop i - 1, so the divisor is greater than zero even if
    // two stops share a position.
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].at)
            return Mix(stops[i - 1].color, stops[i].color,
                       Smooth(stops[i - 1].at, stops[i].at, t) * 0.5f +
                           (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at) * 0.5f);
    return stops.back().color;
}

// A ridge line: the top of the ground at each column.
template <class F>
Mask Ridge(F top, int bottom) {
    // The mask spans the full width, with y growing downwards. The topmost row gets partial
    // coverage for a smooth edge: a top at 100.3 gives row 100 a coverage of 0.7 and row 101 a
    // full 1.
    Mask m(0, 0, kWidth, bottom);
    for (int x = 0; x < kWidth; ++x) {
        const float t = top(static_cast<float>(x) + 0.5f);
        for (int y = std::max(0, static_cast<int>(t)); y < bottom; ++y)
            m.Ref(x, y) = std::clamp(static_cast<float>(y) + 1 - t, 0.f, 1.f);
    }
    return m;
}

// Returns a y coordinate, so stronger noise lifts the crest. Noise stretched over 340 pixels makes
// the broad mountains and noise over 60 pixels the small notches.
float FarRidge(float x) {
    return 632 - 96 * Fbm(x / 340, 0.5f, 5, 11) - 26 * Fbm(x / 60, 3.5f, 3, 12);
}

// City, its mast and NearRuins take their bases from this line, so a change here moves them along
// with the ridge.
float MidRidge(float x) {
    return 742 - 70 * Fbm(x / 260, 1.5f, 4, 21) - 10 * Fbm(x / 40, 9.5f, 2, 22);
}

// `side` is 0 at the middle column and 1 at either edge. At x = 520 it is about 0.39, which lifts
// the ground some 27 pixels. The absolute value keeps the base of the power from going negative,
// which would give NaN.
float Ground(float x) {
    // Higher at the sides, where the soldiers stand, lower under the middle of the screen.
    const float side = std::pow(std::abs(x - kWidth / 2.f) / (kWidth / 2.f), 1.6f);
    return 938 - 70 * side - 26 * Fbm(x / 180, 4.5f, 4, 31);
}

// The gradient spans the top 700 rows and holds its last colour below them; the stop at 0.58, for
// example, falls on row 406.
void Sky(Canvas& c) {
    const std::vector<Stop> stops = {{0.f, Hex("#050a17")},   {0.32f, Hex("#111b33")},
                                     {0.58f, Hex("#2f2d4b")}, {0.76f, Hex("#7a3f4a")},
                                     {0.9f, Hex("#d06a36")},  {1.f, Hex("#f7b55b")}};
    c.Wash([&](float x, float y) {
        Color sky = Gradient(stops, y / 700.f);
        // Vertical distance counts 1.6 times, so the glow spreads wider than it is tall: 100
        // pixels above the sun weigh as much as 160 beside it.
        const float dx = x - kSunX, dy = (y - kSunY) * 1.6f;
        const float r = std::sqrt(dx * dx + dy * dy);
        // The low sun warms the sky around it.
        sky = Mix(sky, Hex("#ffb25e"), 0.55f * std::exp(-r / 420) * Smooth(120, 700, y));
        return sky;
    });
    // Stars fade out towards the glow.
    Random rng(5);
    for (int i = 0; i < 420; ++i) {
        const float x = rng.Range(0, kWidth), y = rng.Range(0, 430);
        const float b = rng.Range(0.25f, 1.f) * (1 - y / 430.f);
        c.Add(static_cast<int>(x), static_cast<int>(y), Hex("#dfe8ff"), b * 0.8f);
        // Only bright stars spill onto the pixels to the right and below. Since brightness is
        // scaled by 1 - y / 430, passing 0.7 takes a star above row 129.
        if (b > 0.7f) {
            c.Add(static_cast<int>(x) + 1, static_cast<int>(y), Hex("#dfe8ff"), b * 0.3f);
            c.Add(static_cast<int>(x), static_cast<int>(y) + 1, Hex("#dfe8ff"), b * 0.3f);
        }
    }
}

// `band` fades the clouds in over rows 140 to 300 and out over rows 560 to 660, so the limits of
// the loop leave no hard line.
void Clouds(Canvas& c) {
    for (int y = 140; y < 660; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            const float band = Smooth(140, 300, fy) * (1 - Smooth(560, 660, fy));
            // Dividing x by 520 but y by 46 draws the noise out into long flat streaks, and the
            // small share of y in the first coordinate tilts them.
            const float n = Fbm(fx / 520 + fy / 900, fy / 46, 6, 41);
            const float density = Smooth(0.5f, 0.74f, n) * band;
            if (density <= 0.01f) continue;
            // Lit from below by the low sun: warm undersides near it, cold tops away from it.
            const float toSun = std::exp(-std::hypot(fx - kSunX, (fy - kSunY) * 2) / 700);
            // Compares the noise 8 rows lower with the density here. A negative result means the
            // cloud thins out just below, so this is an underside, and the mix further down adds
            // warmth for it.
            const float under = Smooth(0.45f, 0.8f, Fbm(fx / 520 + fy / 900, (fy + 8) / 46, 6, 41)) - density;
            Color cloud = Mix(Hex("#1c1930"), Hex("#4a3550"), Smooth(200, 620, fy));
            cloud = Mix(cloud, Hex("#ff9a52"),
                        std::clamp(toSun * 1.4f + std::max(0.f, -under) * toSun * 2, 0.f, 0.9f));
            c.Over(x, y, cloud, density * 0.9f);
        }
}

void Sun(Canvas& c) {
    for (int y = 300; y < 760; ++y)
        for (int x = static_cast<int>(kSunX) - 600; x < static_cast<int>(kSunX) + 600; ++x) {
            const float r = std::hypot(static_cast<float>(x) - kSunX, static_cast<float>(y) - kSunY);
            // The disc has a radius of 46 with a one-pixel soft rim: full at r = 45, half at 45.5
            // and nothing at 46.
            const float disc = std::clamp(46 - r, 0.f, 1.f);
            c.Over(x, y, Hex("#fff3cf"), disc);
            c.Add(x, y, Hex("#ffb35a"), 0.5f * std::exp(-r / 70) + 0.18f * std::exp(-r / 260));
            // Rays through the haze.
            const float a = std::atan2(static_cast<float>(y) - kSunY, static_cast<float>(x) - kSunX);
            // The noise depends on the angle alone, so each ray keeps its strength along a
            // straight line from the sun. Adding 50 keeps the coordinate positive, as the lowest
            // angle gives about 6. Cubing thins the rays, turning 0.5 into 0.125.
            const float ray = std::pow(ValueNoise(a * 14 + 50, 0.5f, 61), 3.f);
            c.Add(x, y, Hex("#ffcf8a"), ray * 0.16f * std::exp(-r / 380) * Smooth(40, 120, r));
        }
}

void DrawHelicopter(Canvas& c, float x, float y, float scale, bool mirror) {
    const Mask heli = Rasterize(Placed(paint::Helicopter(), scale, x, y, mirror));
    c.Fill(heli, Hex("#0a0a12"));
}

// Walks from left to right building one outline per block, then fills them all as a single mask.
// Each random draw affects the ones after it, so adding or removing one changes the rest of the
// town.
void City(Canvas& c, std::vector<Point>& fires) {
    Random rng(3);
    std::vector<Contour> blocks;
    std::vector<std::pair<float, float>> windows;
    for (float x = -20; x < kWidth + 20;) {
        const float w = rng.Range(46, 130);
        // Both cuts below can apply to one block: at x = 1560 and w = 60, a height of 200 becomes
        // 200 * 0.55 * 0.3 = 33.
        float h = rng.Range(50, 230);
        // Lower in the middle, behind the picture cycle, taller to the sides.
        if (std::abs(x - kWidth / 2.f) < 420) h *= 0.55f;
        // And low where the sun sets, so it shows between the ruins.
        if (std::abs(x + w / 2 - kSunX) < 200) h *= 0.3f;
        // The base lies 30 pixels below the ridge at the block's middle, and the mid ridge painted
        // after the town buries it. Taking those 30 off again for `top` makes `h` the height that
        // shows.
        const float base = MidRidge(x + w / 2) + 30;
        const float top = base - 30 - h;
        Contour b = {{x, base}, {x, top}};
        if (rng.Uniform() < 0.55f) {
            // A broken top: jagged bites out of the roof line.
            const int bites = 3 + static_cast<int>(rng.Uniform() * 4);
            for (int i = 1; i < bites; ++i)
                b.push_back(
                    {x + w * static_cast<float>(i) / bites, top + rng.Range(0, std::min(60.f, h * 0.4f))});
        } else if (rng.Uniform() < 0.4f) {
            // Four points raise a narrow stack 18 pixels above a flat roof, 6 pixels wide on a
            // block of 100.
            b.push_back({x + w * 0.3f, top});
            b.push_back({x + w * 0.3f, top - 18});
            b.push_back({x + w * 0.36f, top - 18});
            b.push_back({x + w * 0.36f, top});
        }
        b.push_back({x + w, top + rng.Range(0, 14)});
        b.push_back({x + w, base});
        blocks.push_back(b);
        // Rows stop 40 pixels above the base, so a window 8 pixels tall ends above the ridge line,
        // which is 30 above the base.
        for (float wy = top + 16; wy < base - 40; wy += 22)
            for (float wx = x + 8; wx < x + w - 10; wx += 16)
                if (rng.Uniform() < 0.07f) windows.push_back({wx, wy});
        // The draw comes before the limit of five, so it is made for every block and the limit
        // does not disturb the blocks that follow.
        if (rng.Uniform() < 0.12f && fires.size() < 5) fires.push_back({x + w / 2, top + 10});
        // A negative gap lets neighbours overlap by up to 8 pixels. With a width of at least 46, x
        // still advances on each turn and the loop ends.
        x += w + rng.Range(-8, 20);
    }
    const Mask city = Rasterize(blocks);
    c.Fill(city, [](float, float y) { return Mix(Hex("#2a2334"), Hex("#1a1521"), Smooth(520, 760, y)); });
    for (const auto& [wx, wy] : windows) {
        const Mask w = Rasterize(Rect(wx, wy, 6, 8));
        c.Fill(w, Hex("#ffb35a"));
        for (int y = -6; y < 14; ++y)
            for (int x = -6; x < 12; ++x)
                c.Add(
                    static_cast<int>(wx) + x, static_cast<int>(wy) + y, Hex("#ff9a3c"),
                    0.05f * std::exp(-std::hypot(static_cast<float>(x) - 3, static_cast<float>(y) - 4) / 4));
    }
    // A radio mast with its warning light.
    const float mx = 360, mBase = MidRidge(mx) + 20, mTop = mBase - 330;
    std::vector<Contour> mast = {Segment({mx - 16, mBase}, {mx, mTop}, 4),
                                 Segment({mx + 16, mBase}, {mx, mTop}, 4)};
    for (float y = mBase - 20; y > mTop + 20; y -= 26) {
        // Half the distance between the legs at this height: 16 at the base, 8 halfway up and 0 at
        // the tip.
        const float half = 16 * (y - mTop) / (mBase - mTop);
        mast.push_back(Segment({mx - half, y}, {mx + half, y - 26}, 2));
    }
    c.Fill(Rasterize(mast), Hex("#17121d"));
    for (int y = -40; y < 40; ++y)
        for (int x = -40; x < 40; ++x)
            c.Add(static_cast<int>(mx) + x, static_cast<int>(mTop) + y, Hex("#ff3020"),
                  0.9f * std::exp(-std::hypot(static_cast<float>(x), static_cast<float>(y)) / 6));
}

// Broken walls and rubble on the near side of the valley, darker than the town behind.
void NearRuins(Canvas& c) {
    Random rng(8);
    std::vector<Contour> ruins;
    for (float x = 0; x < kWidth;) {
        // The bases sit 60 pixels below the ridge line and are painted after the ridge, so the
        // ruins stand on its near slope instead of being hidden behind it.
        const float w = rng.Range(30, 110), base = MidRidge(x + w / 2) + 60;
        if (rng.Uniform() < 0.5f) {
            const float h = rng.Range(24, 80);
            Contour wall = {{x, base}, {x, base - h}};
            for (int i = 1; i < 4; ++i) wall.push_back({x + w * i / 4.f, base - h * rng.Range(0.4f, 1.1f)});
            wall.push_back({x + w, base - h * rng.Range(0.2f, 0.6f)});
            wall.push_back({x + w, base});
            ruins.push_back(wall);
        } else {
            for (int i = 0; i < 4; ++i)
                ruins.push_back(
                    Ellipse(x + rng.Range(0, w), base - 4, rng.Range(10, 30), rng.Range(6, 16), 16));
        }
        x += w + rng.Range(20, 90);
    }
    const Mask m = Rasterize(ruins);
    c.Fill(m, Hex("#110d15"));
    c.Fill(RimLight(m, 2, 0), WithAlpha(Hex("#a0583a"), 0.5f));
}

// The separate seed gives each heap its own rocks. The stump stands at the midpoint of the range,
// on the ground height found there.
void Rubble(Canvas& c, float from, float to, std::uint64_t seed) {
    Random rng(seed);
    std::vector<Contour> rocks;
    for (float x = from; x < to; x += rng.Range(20, 60)) {
        const float base = Ground(x) + 10;
        rocks.push_back(Ellipse(x, base - 4, rng.Range(8, 22), rng.Range(5, 12), 14));
    }
    // A stump of wall with its bent bars.
    const float wx = (from + to) / 2, wb = Ground(wx) + 6;
    rocks.push_back({{wx - 40, wb},
                     {wx - 38, wb - 70},
                     {wx - 20, wb - 86},
                     {wx - 4, wb - 60},
                     {wx + 16, wb - 64},
                     {wx + 30, wb}});
    // The bars start 14 pixels apart, but their tips are 16 apart, so they fan out slightly.
    for (int i = 0; i < 3; ++i)
        for (Contour& bar : Polyline({{wx - 24 + 14.f * i, wb - 70},
                                      {wx - 20 + 14.f * i, wb - 100},
                                      {wx - 6 + 16.f * i, wb - 112}},
                                     2))
            rocks.push_back(bar);
    const Mask m = Rasterize(rocks);
    c.Fill(m, Hex("#07060a"));
    c.Fill(RimLight(m, 1, 2), WithAlpha(Hex("#b86a40"), 0.45f));
}

// Each plume is computed pixel by pixel around a bent centre line. Adding the index to the noise
// seed gives each fire a pattern of its own.
void Smoke(Canvas& c, const std::vector<Point>& fires) {
    for (size_t i = 0; i < fires.size(); ++i) {
        const Point f = fires[i];
        const float rise = 520;
        for (int y = static_cast<int>(f.y - rise); y < static_cast<int>(f.y) + 10; ++y) {
            const float up = f.y - static_cast<float>(y);  // 0 at the fire
            // Bent by the wind, widening as it climbs.
            const float cx = f.x + std::pow(std::max(up, 0.f) / rise, 1.6f) * 320;
            // The half width grows from 14 at the fire to about 180 at the top. The loop covers
            // twice that, where the falloff is exp(-5.6), or 0.004; this is under the 0.01
            // cut-off, so the sides show no edge.
            const float half = 14 + up * 0.32f;
            for (int x = static_cast<int>(cx - half * 2); x < static_cast<int>(cx + half * 2); ++x) {
                const float across = (static_cast<float>(x) - cx) / half;
                const float n = Fbm(static_cast<float>(x) / 70, static_cast<float>(y) / 70, 5,
                                    90 + static_cast<uint32_t>(i));
                const float body = std::exp(-across * across * 1.4f) * Smooth(0.3f, 0.7f, n + 0.15f);
                // Full strength lasts until 260 pixels up and is gone at 520, while the second
                // factor eases the smoke in around the fire.
                const float fade = (1 - Smooth(rise * 0.5f, rise, up)) * Smooth(-10, 30, up);
                const float a = body * fade * 0.75f;
                if (a <= 0.01f) continue;
                const Color smoke = Mix(Hex("#3a2f33"), Hex("#1b181d"), Smooth(0, 200, up));
                c.Over(x, y, smoke, a);
                // The fire lights the smoke's foot.
                c.Add(x, y, Hex("#ff7a26"), a * 0.45f * std::exp(-up / 60));
            }
        }
        for (int y = -70; y < 30; ++y)
            for (int x = -80; x < 80; ++x)
                c.Add(
                    static_cast<int>(f.x) + x, static_cast<int>(f.y) + y, Hex("#ff8a2a"),
                    0.35f * std::exp(-std::hypot(static_cast<float>(x), static_cast<float>(y) * 1.6f) / 26));
    }
}

// Each post carries the wire of the span to its right, so strands can run past `to`: from -40 to
// 380, posts stand at -40, 110 and 260 and the wire reaches 410.
void Wire(Canvas& c, float from, float to) {
    std::vector<Contour> wire;
    for (float x = from; x < to; x += 150) {
        const float base = Ground(x) + 4;
        wire.push_back(Segment({x, base}, {x + 4, base - 58}, 5));
        const float nx = x + 150, nBase = Ground(nx) + 4;
        for (int strand = 0; strand < 2; ++strand) {
            std::vector<Point> line;
            for (int k = 0; k <= 12; ++k) {
                const float t = static_cast<float>(k) / 12;
                const float sag = 10 * std::sin(t * 3.14159f);
                // The line follows the slope between the two bases, and the sag is zero at both
                // posts, so neighbouring spans meet. The strands hang 50 and 28 pixels above the
                // base.
                line.push_back({x + 150 * t, base - 50 + strand * 22 + (nBase - base) * t + sag});
            }
            for (Contour& s : Polyline(line, 2)) wire.push_back(s);
            // Odd points only, which gives six barbs per strand and none at the posts, points 0
            // and 12.
            for (size_t k = 1; k < line.size(); k += 2)
                wire.push_back(Segment({line[k].x - 4, line[k].y - 4}, {line[k].x + 4, line[k].y + 4}, 2));
        }
    }
    c.Fill(Rasterize(wire), Hex("#08070b"));
}

void Soldiers(Canvas& c) {
    struct Figure {
        float x;
        bool aiming;
        bool facingLeft;
        float scale;
    };
    const std::vector<Figure> squad = {{520, true, false, 1.05f},
                                       {640, false, false, 0.98f},
                                       {730, false, false, 0.9f},
                                       {1860, true, true, 1.05f},
                                       {1740, false, true, 0.96f}};
    for (const Figure& f : squad) {
        // The ground is sampled 50 scaled pixels from x towards the side the figure faces: x =
        // 1860 facing left at scale 1.05 samples 1807.5. The feet sink 6 pixels so no gap shows on
        // uneven ground.
        const float feet = Ground(f.x + 50 * f.scale * (f.facingLeft ? -1 : 1)) + 6;
        const float top = feet - 200 * f.scale;
        const auto shape = f.aiming ? SoldierAiming() : SoldierPatrolling();
        const Mask body = Rasterize(Placed(shape, f.scale, f.x, top, f.facingLeft));
        c.Fill(body, Hex("#060509"));
        // The sun is to the right and low: light on the right-hand edges.
        c.Fill(RimLight(body, 2, 1), WithAlpha(Hex("#ff9a4a"), 0.8f));
    }
}

// Each row is 18 pixels higher and 20 shorter at both ends, which also staggers the bags against
// the row beneath. Bags 48 wide stand 44 apart, so they overlap a little.
void Sandbags(Canvas& c, float from, float to) {
    std::vector<Contour> bags;
    for (int row = 0; row < 3; ++row)
        for (float x = from + row * 20; x < to - row * 20; x += 44) {
            const float base = Ground(x) + 8 - row * 18;
            bags.push_back(Ellipse(x + 22, base - 9, 24, 11, 20));
        }
    const Mask m = Rasterize(bags);
    c.Fill(m, Hex("#0b090d"));
    c.Fill(RimLight(m, 0, 2), WithAlpha(Hex("#7a4a33"), 0.7f));
}

void Embers(Canvas& c) {
    Random rng(17);
    for (int i = 0; i < 180; ++i) {
        // Sparks rise from the burning town: most of them over the valley, few down low.
        const float x = rng.Range(0, kWidth), y = 380 + 560 * std::pow(rng.Uniform(), 1.6f);
        // Embers lose up to 60% of their brightness between rows 800 and 1000, so they stay faint
        // over the dark foreground.
        const float r = rng.Range(0.8f, 2.4f), b = rng.Range(0.3f, 1.f) * (1 - Smooth(800, 1000, y) * 0.6f);
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx) {
                const float d = std::hypot(static_cast<float>(dx), static_cast<float>(dy));
                c.Add(static_cast<int>(x) + dx, static_cast<int>(y) + dy, Hex("#ffa040"),
                      b * (std::clamp(r - d, 0.f, 1.f) + 0.12f * std::exp(-d / r)));
            }
    }
}

// The darkening is gathered on a transparent layer of its own and laid over the picture once,
// after everything else is painted.
void Grade(Canvas& c) {
    Canvas shade(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The corners darken, around the middle of the widest screen.
            const float u = (static_cast<float>(x) - kWidth / 2.f) / (kWidth / 2.f);
            // The centre is row 486 and the divisor 594, so the top edge gets about -0.82 and the
            // bottom edge nearly 1; the bottom darkens more.
            const float v = (static_cast<float>(y) - kHeight * 0.45f) / (kHeight * 0.55f);
            const float r = std::sqrt(u * u * 0.7f + v * v);
            const float grain = (Hash(x, y, 999) - 0.5f) * 0.05f;
            shade.Over(x, y, Hex("#000000"), std::clamp(Smooth(0.55f, 1.35f, r) * 0.6f + grain, 0.f, 1.f));
        }
    c.Composite(shade);
}

}  // namespace

Canvas PaintBackdrop() {
    Canvas c(kWidth, kHeight, Hex("#000000"));
    Sky(c);
    Clouds(c);
    Sun(c);
    DrawHelicopter(c, 520, 230, 0.9f, false);
    DrawHelicopter(c, 700, 300, 0.55f, false);
    // Distant mountains in the haze, the lit rim on their crest.
    const Mask far = Ridge(FarRidge, 760);
    // This mask ends at row 760. The mid ridge starts at row 742 or higher as long as its noise is
    // not negative, so it covers the cut.
    c.Fill(far, [](float, float y) { return Mix(Hex("#5a4563"), Hex("#3b3149"), Smooth(540, 720, y)); });
    c.Fill(RimLight(far, 0, -2), WithAlpha(Hex("#ff9f66"), 0.35f));
    std::vector<Point> fires;
    // Must run before Smoke, which reads the fires, and before the mid ridge, which hides the feet
    // of the blocks.
    City(c, fires);
    const Mask mid = Ridge(MidRidge, kHeight);
    c.Fill(mid, [](float, float y) { return Mix(Hex("#241c2b"), Hex("#120e16"), Smooth(680, 900, y)); });
    NearRuins(c);
    Smoke(c, fires);
    // Haze over the valley in front of the town.
    c.Wash(
        [](float, float y) { return WithAlpha(Hex("#c46a3c"), 0.22f * std::exp(-std::abs(y - 770) / 40)); });
    const Mask ground = Ridge(Ground, kHeight);
    c.Fill(ground, [](float, float y) { return Mix(Hex("#120d12"), Hex("#050406"), Smooth(860, 1080, y)); });
    c.Fill(RimLight(ground, 0, -2), WithAlpha(Hex("#d07a44"), 0.55f));
    Sandbags(c, 380, 820);
    Sandbags(c, 1620, 2000);
    Wire(c, -40, 380);
    Wire(c, 2000, kWidth + 40);
    Rubble(c, 180, 420, 51);
    Rubble(c, 1940, 2200, 52);
    // The squad stands within the two sandbag ranges and is painted after them, so the figures
    // appear in front of the bags.
    Soldiers(c);
    Embers(c);
    Grade(c);
    return c;
}

}  // namespace paint
