// Paints the tiling surface textures of the world (albedo detail and normal maps) at build time,
// so the repository holds no binary art. Albedo is a brightness pattern around 0.8 that the
// renderer multiplies by the surface colour a map gives, so one concrete serves every grey wall.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace fs = std::filesystem;

namespace {

// Width and height of each texture in texels. The grain in Concrete, Sand and Asphalt multiplies u
// and v by it to get one hash per texel.
constexpr int kSize = 256;

// Each step can be undone within 32 bits, so different inputs give different outputs; 0 stays 0.
uint32_t Mix32(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Keeps the low 24 bits, which a float holds exactly, and scales them to 0..1 with both ends
// possible. It does not repeat by itself: callers that need tiling wrap x and y first.
float Hash(int x, int y, uint32_t seed) {
    return static_cast<float>(Mix32(static_cast<uint32_t>(x) * 73856093U ^
                                    static_cast<uint32_t>(y) * 19349663U ^ seed * 83492791U) &
                              0xffffff) /
           16777215.f;
}

// The % operator keeps the sign of v, so the period is added before a second %: -1 with period 4
// gives 3, and 4 gives 0. The period must be positive.
int Wrap(int v, int period) {
    return ((v % period) + period) % period;
}

// Value noise that tiles every `period` cells, so the texture repeats without seams.
float Noise(float x, float y, int period, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    // Wrapping the corners before hashing makes the tile close: with period 4, x = 3.5 blends
    // column 3 with column 0, the same column that starts the next tile.
    auto h = [&](int a, int b) { return Hash(Wrap(a, period), Wrap(b, period), seed); };
    const float a = h(ix, iy), b = h(ix + 1, iy), c = h(ix, iy + 1), d = h(ix + 1, iy + 1);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// Fractal noise over the unit tile (u, v in 0..1), `cells` cells across at the coarsest octave.
float Fbm(float u, float v, int cells, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * Noise(u * static_cast<float>(cells), v * static_cast<float>(cells), cells,
                           seed + static_cast<uint32_t>(i) * 131U);
        norm += amp;
        // Doubling the cell count doubles both the frequency and the wrap period, so the finer
        // octaves still repeat over the unit tile. A factor that is not whole would open a seam.
        cells *= 2;
        amp *= 0.5f;
    }
    // Dividing by the summed weights keeps the result in 0..1 for any positive number of octaves;
    // three octaves weigh 0.5, 0.25 and 0.125, together 0.875.
    return sum / norm;
}

struct Cell {
    float distance;  // to the nearest seed, in cells
    float edge;      // second nearest minus nearest: small near a border
    float id;        // 0..1, per cell
};

// Tiling Voronoi cells (stones, cobbles, camouflage blobs).
Cell Voronoi(float u, float v, int cells, uint32_t seed) {
    const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float best = 1e9f, second = 1e9f, id = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = ix + dx, cy = iy + dy;
            // The wrapped cell picks the hash and the unwrapped one the position. With 5 cells,
            // neighbour -1 borrows the offsets of cell 4 but lies just left of the tile, so
            // distances stay right across the border.
            const int wx = Wrap(cx, cells), wy = Wrap(cy, cells);
            // The seed sits between 0.15 and 0.85 of its cell, which keeps neighbouring seeds from
            // falling together.
            const float px = static_cast<float>(cx) + 0.15f + 0.7f * Hash(wx, wy, seed);
            const float py = static_cast<float>(cy) + 0.15f + 0.7f * Hash(wx, wy, seed + 7);
            const float d = std::hypot(px - x, py - y);
            if (d < best) {
                // The former nearest becomes the second nearest; without this the edge value would
                // be too large.
                second = best;
                best = d;
                id = Hash(wx, wy, seed + 13);
            } else if (d < second) {
                second = d;
            }
        }
    return {best, second - best, id};
}

// An S-curve from 0 at e0 to 1 at e1. The edges may be given in falling order, as most callers
// here do: Smooth(0.05, 0, x) is 1 at x = 0, 0.5 at 0.025 and 0 from 0.05 on. They must differ, or
// the division fails.
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
    return t * t * (3 - 2 * t);
}

struct Rgb {
    float r, g, b;
};

Rgb Grey(float v) {
    return {v, v, v};
}

// One texel of a surface: detail colour (about 0.8 on average) and height (0..1) for the normals.
struct Texel {
    Rgb albedo;
    // Paint uses differences between neighbouring heights, so adding a constant to a whole surface
    // changes nothing.
    float height;
};

// One entry of the texture set: a function from tile position to texel, with the settings for
// writing it out.
struct Surface {
    // Becomes the start of both file names and the key in the list file.
    std::string name;
    // Goes into the list file and has no effect on the pixels.
    float metresPerTile;
    // Multiplies the slopes in Paint, so a higher value tilts the normals further.
    float bumpiness;
    std::function<Texel(float u, float v)> paint;
};

// A crack follows the lines where one noise passes through 0.5: the distance from 0.5 drops below
// 0.008 along narrow bands, and a second noise fades most of them out.
Texel Concrete(float u, float v) {
    const float base = Fbm(u, v, 4, 5, 11);
    // Paint passes texel centres, so u * kSize truncates back to the texel's own column. Values
    // above 0.93, about 7 % of the texels, become dark specks.
    const float speck = Hash(static_cast<int>(u * kSize), static_cast<int>(v * kSize), 3);
    // Hairline cracks only where a second noise allows, so they stay rare.
    const float crack =
        Smooth(0.008f, 0.0f, std::abs(Fbm(u, v, 6, 4, 21) - 0.5f)) * Smooth(0.55f, 0.7f, Fbm(u, v, 2, 2, 23));
    float a = 0.72f + 0.2f * base + (speck > 0.93f ? -0.08f : 0.f) - 0.1f * crack;
    // Formwork seams: the panels concrete walls are poured in.
    const float seam = Smooth(0.006f, 0.0f, std::abs(v - 0.5f)) + Smooth(0.006f, 0.f, std::min(v, 1 - v));
    // The seams lie at v = 0.5 and at the tile's top and bottom edge, where half a seam from each
    // side meets.
    a -= 0.1f * seam;
    return {Grey(a), 0.55f * base + 0.1f * speck - 0.3f * crack - 0.3f * seam};
}

Texel Brick(float u, float v) {
    const int rows = 8, perRow = 4;
    const float y = v * rows;
    const int row = static_cast<int>(y);
    // Odd rows shift by half a brick. The row count is even, so row 7 and the next tile's row 0
    // still alternate.
    const float x = u * perRow + (row % 2 ? 0.5f : 0.f);
    const int col = static_cast<int>(std::floor(x));
    const float fx = x - std::floor(x), fy = y - static_cast<float>(row);
    // Counted in tile widths, the side joints fade out 0.0175 from a brick's end (fx 0.07) and the
    // level joints 0.01 from its long side (fy 0.08).
    const float mortar = std::max(Smooth(0.035f, 0.015f, std::min(fx, 1 - fx) * 0.5f),
                                  Smooth(0.08f, 0.03f, std::min(fy, 1 - fy)));
    // A brick cut by the tile's edge needs one tone on both sides: in an odd row u = 0.9 gives x =
    // 4.1 and column 4, which wraps to column 0.
    const float tone = Hash(Wrap(col, perRow), row, 5);
    const float grit = Fbm(u, v, 16, 3, 8);
    Rgb brick{0.78f + 0.18f * tone, 0.7f + 0.12f * tone, 0.66f + 0.1f * tone};
    brick.r *= 0.85f + 0.3f * grit, brick.g *= 0.85f + 0.3f * grit, brick.b *= 0.85f + 0.3f * grit;
    const Rgb joint = Grey(0.9f);
    const float m = mortar;
    // The colour fades to the pale joint while the height falls to zero, so the mortar lies
    // recessed.
    return {{brick.r + (joint.r - brick.r) * m, brick.g + (joint.g - brick.g) * m,
             brick.b + (joint.b - brick.b) * m},
            (1 - m) * (0.7f + 0.2f * grit)};
}

Texel Wood(float u, float v) {
    const int planks = 4;
    const float x = u * planks;
    const int plank = static_cast<int>(x);
    const float fx = x - static_cast<float>(plank);
    // A fixed offset per plank slides the noise along v, so the grain does not run on from one
    // plank to the next. The noise repeats over v, so any offset still tiles.
    const float shift = Hash(plank, 0, 9);
    // Six bands cross a plank, and the noise bends them by up to six more cycles.
    const float grain = 0.5f + 0.5f * std::sin((fx * 6 + Fbm(u, v + shift, 4, 4, 17) * 6) * 6.283f);
    // Knots sit around Voronoi seeds, and only in planks whose shift is above 0.5.
    const float knots =
        Smooth(0.12f, 0.0f, Voronoi(u, v + shift, 3, 41).distance) * (shift > 0.5f ? 1.f : 0.f);
    const float gap = Smooth(0.05f, 0.0f, std::min(fx, 1 - fx));
    // The hash is spread to -1..1, so the planks range from 0.66 to 0.9.
    const float tone = 0.78f + 0.12f * (Hash(plank, 1, 9) - 0.5f) * 2;
    const float a = tone * (0.86f + 0.16f * grain) * (1 - 0.35f * knots) * (1 - 0.5f * gap);
    return {{a * 1.04f, a, a * 0.94f}, (1 - gap) * (0.6f + 0.15f * grain)};
}

Texel Metal(float u, float v) {
    const float brushed = Fbm(u * 0.25f, v, 16, 3, 31);
    const float grime = Fbm(u, v, 3, 4, 33);
    // Splits the tile into two by two sheets, each with its own 0..1 coordinates, so the seams and
    // rivets below are drawn per sheet.
    const float fx = std::fmod(u * 2, 1.f), fy = std::fmod(v * 2, 1.f);
    const float seam =
        std::max(Smooth(0.012f, 0.0f, std::min(fx, 1 - fx)), Smooth(0.012f, 0.f, std::min(fy, 1 - fy)));
    // A rivet sits near each corner of a sheet, 0.04 in from both sides. Taking the maximum keeps
    // the strongest one at this point.
    float rivet = 0;
    for (float cx : {0.04f, 0.96f})
        for (float cy : {0.04f, 0.96f})
            rivet = std::max(rivet, Smooth(0.025f, 0.012f, std::hypot(fx - cx, fy - cy)));
    const float a = 0.74f + 0.12f * brushed - 0.12f * grime + 0.1f * rivet - 0.15f * seam;
    return {Grey(a), 0.5f + 0.1f * brushed + 0.35f * rivet - 0.4f * seam};
}

Texel Sand(float u, float v) {
    // Ten whole waves over v bring the ripple back to its starting phase at the tile's edge; the
    // noise shifts them by up to 2.5 waves.
    const float ripple = 0.5f + 0.5f * std::sin((v * 10 + Fbm(u, v, 4, 3, 51) * 2.5f) * 6.283f);
    const float grain = Hash(static_cast<int>(u * kSize), static_cast<int>(v * kSize), 53);
    const float a = 0.74f + 0.08f * ripple + 0.1f * (grain - 0.5f) + 0.08f * (Fbm(u, v, 2, 3, 55) - 0.5f);
    return {{a * 1.02f, a, a * 0.96f}, 0.6f * ripple + 0.2f * grain};
}

Texel Grass(float u, float v) {
    const float blades = Fbm(u, v * 0.5f, 64, 2, 61);
    const float patches = Fbm(u, v, 4, 4, 63);
    const float dirt = Smooth(0.62f, 0.72f, Fbm(u, v, 3, 4, 65));
    const float a = 0.68f + 0.22f * blades + 0.12f * (patches - 0.5f);
    Rgb c{a * 0.95f, a * (1.02f + 0.06f * patches), a * 0.9f};
    // The soil is built from the same brightness as the grass, so the fine pattern carries on
    // through the bare patches.
    const Rgb soil{a * 1.1f, a * 0.9f, a * 0.72f};
    c = {c.r + (soil.r - c.r) * dirt, c.g + (soil.g - c.g) * dirt, c.b + (soil.b - c.b) * dirt};
    return {c, 0.6f * blades + 0.2f * patches - 0.2f * dirt};
}

Texel Water(float u, float v) {
    const float w = Fbm(u, v, 4, 4, 71);
    // Six waves along u and three along v make slanted ripples; both counts are whole, so the
    // pattern meets itself at the tile's edges.
    const float ripple = 0.5f + 0.5f * std::sin((u * 6 + v * 3 + w * 3) * 6.283f);
    return {Grey(0.78f + 0.06f * ripple + 0.06f * (w - 0.5f)), 0.5f * ripple + 0.5f * w};
}

Texel Crate(float u, float v) {
    const float border =
        std::max(Smooth(0.1f, 0.08f, std::min(u, 1 - u)), Smooth(0.1f, 0.08f, std::min(v, 1 - v)));
    // The diagonal brace is cut off where the border starts, so the two do not overlap.
    const float brace = Smooth(0.05f, 0.035f, std::abs(u - v)) * (1 - border);
    // Wood divides its first argument into planks, so swapping u and v lays them level across the
    // crate.
    Texel plank = Wood(v, u);
    const float frame = std::max(border, brace);
    const float edge = Smooth(0.012f, 0.f, std::min({u, 1 - u, v, 1 - v}));
    plank.albedo = {plank.albedo.r * (0.9f + 0.15f * frame), plank.albedo.g * (0.9f + 0.15f * frame),
                    plank.albedo.b * (0.9f + 0.15f * frame)};
    // The frame and brace stand out above the flattened planks, while a narrow groove at the
    // tile's rim separates neighbouring crates.
    plank.height = 0.35f * plank.height + 0.5f * frame - 0.4f * edge;
    return plank;
}

// Sixteen whole ribs span the tile, so the wave closes at its edge. The ribs supply most of the
// height, 0.8 against 0.2 for the dents.
Texel Ribbed(float u, float v) {
    // Corrugated sheet (shipping containers, sheds): ribs across u, dents and rust streaks.
    const float rib = 0.5f + 0.5f * std::sin(u * 16 * 6.283f);
    const float streak = Fbm(u * 4, v * 0.5f, 8, 3, 131);
    const float dent = Fbm(u, v, 3, 3, 133);
    // Rust darkens the sheet where the streak noise exceeds 0.6, by 0.1 at most.
    const float a = 0.72f + 0.1f * rib - 0.1f * Smooth(0.6f, 0.8f, streak) + 0.05f * (dent - 0.5f);
    return {{a, a * 0.98f, a * 0.95f}, 0.8f * rib + 0.2f * dent};
}

Texel Camo(float u, float v) {
    // Woodland pattern: three blob layers of dark, mid and light over the cloth's weave.
    const float warp = Fbm(u, v, 4, 3, 81) * 0.25f;
    // The warp, up to a quarter tile, bends the straight cell borders into blobs. Opposite signs
    // for the two axes and the two layers keep their outlines from bending alike.
    const Cell big = Voronoi(u + warp, v - warp, 5, 83);
    const Cell small = Voronoi(u - warp, v + warp, 9, 85);
    Rgb c{0.82f, 0.84f, 0.74f};
    // The order matters, as later tests overwrite earlier ones: where big.id is 0.3 and small.id
    // is 0.2, the second colour wins.
    if (big.id < 0.4f) c = {0.62f, 0.68f, 0.5f};
    if (small.id < 0.25f) c = {0.7f, 0.6f, 0.46f};
    if (small.id > 0.85f && big.id > 0.5f) c = {0.4f, 0.42f, 0.36f};
    // 1.6 radians per texel gives a thread pattern that repeats in just under four texels.
    const float weave = 0.5f + 0.5f * std::sin(u * kSize * 1.6f) * std::sin(v * kSize * 1.6f);
    const float k = 0.94f + 0.08f * weave;
    return {{c.r * k, c.g * k, c.b * k}, 0.5f + 0.2f * weave};
}

Texel Cobble(float u, float v) {
    const Cell cell = Voronoi(u, v, 10, 91);
    // The edge value shrinks towards a border between stones, so the joint is full below 0.03 and
    // gone from 0.12 on.
    const float joint = Smooth(0.12f, 0.03f, cell.edge);
    // Highest at the stone's seed and flat from about 0.71 cells away.
    const float dome = 1 - std::clamp(cell.distance * 1.4f, 0.f, 1.f);
    const float grit = Fbm(u, v, 16, 3, 93);
    const float a = (0.72f + 0.2f * cell.id + 0.08f * grit) * (1 - 0.45f * joint);
    return {Grey(a), (1 - joint) * (0.5f + 0.4f * dome) + 0.1f * grit};
}

Texel Plaster(float u, float v) {
    const float base = Fbm(u, v, 6, 5, 101);
    const float stain = Smooth(0.55f, 0.75f, Fbm(u, v * 0.6f, 2, 4, 103));
    const float a = 0.8f + 0.08f * (base - 0.5f) - 0.1f * stain;
    // Stains change the colour but not the height, so they read as flat marks.
    return {{a, a * 0.99f, a * 0.96f}, 0.4f * base};
}

// Height climbs from 0 to 1 down each row and drops back where the next begins; that step gives
// the normals the look of overlapping tiles. Odd rows shift by half a tile, and the even row count
// keeps the alternation across the texture's edge.
Texel Roof(float u, float v) {
    const int rows = 6, perRow = 6;
    const float y = v * rows;
    const int row = static_cast<int>(y);
    const float x = u * perRow + (row % 2 ? 0.5f : 0.f);
    const int col = static_cast<int>(std::floor(x));
    const float fx = x - std::floor(x), fy = y - static_cast<float>(row);
    // Overlapping tiles: each brightens towards its lower lip, a dark gap at the side.
    const float lip = fy;
    const float gap = Smooth(0.05f, 0.0f, std::min(fx, 1 - fx));
    const float tone = Hash(Wrap(col, perRow), row, 107);
    const float a = (0.7f + 0.12f * tone + 0.12f * lip) * (1 - 0.4f * gap);
    return {Grey(a), lip * (1 - gap)};
}

Texel Leaves(float u, float v) {
    const Cell c = Voronoi(u, v, 14, 111);
    // Full within 0.2 cells of a seed and gone at 0.45; the space between leaves stays at
    // brightness 0.6 and height 0.
    const float leaf = Smooth(0.45f, 0.2f, c.distance);
    const float a = 0.6f + 0.3f * leaf * (0.7f + 0.3f * c.id);
    return {{a * 0.95f, a * 1.03f, a * 0.9f}, leaf};
}

Texel Asphalt(float u, float v) {
    const float grain = Hash(static_cast<int>(u * kSize), static_cast<int>(v * kSize), 121);
    const float base = Fbm(u, v, 8, 4, 123);
    const float a = 0.74f + 0.12f * (grain - 0.5f) + 0.1f * (base - 0.5f);
    // The grain differs from texel to texel and so makes most of the roughness in the normals.
    return {Grey(a), 0.4f * grain + 0.3f * base};
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Surface>& Surfaces() {
    // The order is the layer order; a name's position must not change once maps use it, only
    // new names go at the end.
    static const std::vector<Surface> all = {
        {"concrete", 3, 2.0f, Concrete}, {"brick", 2.4f, 4.0f, Brick},  {"wood", 2, 3.0f, Wood},
        {"metal", 2, 3.0f, Metal},       {"sand", 3, 2.0f, Sand},       {"grass", 2.5f, 2.5f, Grass},
        {"water", 4, 1.5f, Water},       {"crate", 1, 3.0f, Crate},     {"camo", 0.8f, 1.5f, Camo},
        {"cobble", 2.5f, 4.0f, Cobble},  {"plaster", 3, 1.5f, Plaster}, {"roof", 2, 4.0f, Roof},
        {"leaves", 1.5f, 3.0f, Leaves},  {"asphalt", 3, 1.5f, Asphalt}, {"ribbed", 2.5f, 3.0f, Ribbed},
    };
    return all;
}

// The buffer must hold kSize * kSize texels of four bytes, rows packed without padding. Missing
// folders are created, and a failed write becomes an exception that ends the run.
void WritePng(const fs::path& file, const std::vector<uint8_t>& rgba) {
    fs::create_directories(file.parent_path());
    if (!stbi_write_png(file.string().c_str(), kSize, kSize, 4, rgba.data(), kSize * 4))
        throw std::runtime_error("cannot write " + file.string());
}

// Clamping first keeps values outside 0..1 from wrapping round in the conversion. The result is
// rounded: 0.8 becomes 204 and 0.5 becomes 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Works in two passes, because a slope needs the heights on all sides, including those wrapped
// from the far edge; the whole height field must exist before the first normal.
void Paint(const Surface& s, const fs::path& folder) {
    std::vector<float> height(kSize * kSize);
    std::vector<uint8_t> albedo(kSize * kSize * 4), normal(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Sampling at texel centres keeps u and v strictly between 0 and 1, so a row or plank
            // index cannot reach its count.
            const Texel t =
                s.paint((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize);
            const size_t i = static_cast<size_t>(y * kSize + x);
            height[i] = t.height;
            albedo[i * 4 + 0] = Byte(t.albedo.r);
            albedo[i * 4 + 1] = Byte(t.albedo.g);
            albedo[i * 4 + 2] = Byte(t.albedo.b);
            albedo[i * 4 + 3] = 255;
        }
    // Column 256 reads column 0 and column -1 reads 255, so the normals match across the tile's
    // border.
    auto h = [&](int x, int y) {
        return height[static_cast<size_t>(Wrap(y, kSize) * kSize + Wrap(x, kSize))];
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Sobel slopes of the wrapped height field; +y of the picture is +v.
            const float dx = (h(x + 1, y - 1) + 2 * h(x + 1, y) + h(x + 1, y + 1)) -
                             (h(x - 1, y - 1) + 2 * h(x - 1, y) + h(x - 1, y + 1));
            const float dy = (h(x - 1, y + 1) + 2 * h(x, y + 1) + h(x + 1, y + 1)) -
                             (h(x - 1, y - 1) + 2 * h(x, y - 1) + h(x + 1, y - 1));
            // A height rising by 0.1 per texel along x gives dx = 0.8; with bumpiness 2, nx is
            // -0.4 before scaling to unit length and about -0.37 after, stored as 80.
            float nx = -dx * s.bumpiness * 0.25f, ny = -dy * s.bumpiness * 0.25f, nz = 1;
            const float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= len, ny /= len, nz /= len;
            const size_t i = static_cast<size_t>(y * kSize + x) * 4;
            // Maps -1..1 to 0..1; a flat spot is stored as 128, 128, 255.
            normal[i + 0] = Byte(nx * 0.5f + 0.5f);
            normal[i + 1] = Byte(ny * 0.5f + 0.5f);
            normal[i + 2] = Byte(nz * 0.5f + 0.5f);
            normal[i + 3] = 255;
        }
    WritePng(folder / (s.name + "_albedo.png"), albedo);
    WritePng(folder / (s.name + "_normal.png"), normal);
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: paint_surfaces --out DIR\n");
            return 2;
        }
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: paint_surfaces --out DIR\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        const fs::path folder = out / "Surfaces";
        // Removed before painting starts, so a run that fails midway does not leave the earlier
        // list standing for a half-written set.
        fs::remove(folder / "surfaces.txt");
        std::string manifest;
        for (const Surface& s : Surfaces()) {
            Paint(s, folder);
            // The lines follow the order of Surfaces, and to_string writes six decimals: 2.4
            // appears as 2.400000.
            manifest += s.name + "\t" + std::to_string(s.metresPerTile) + "\n";
        }
        // Written last: the build takes this file as the sign that every texture exists.
        std::ofstream list(folder / "surfaces.txt", std::ios::trunc);
        list << manifest;
        // A failed open or write leaves the stream in its failed state, which this test turns into
        // exit code 1.
        if (!list.flush()) throw std::runtime_error("cannot write " + (folder / "surfaces.txt").string());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("paint_surfaces: %zu surfaces in %.2f s -> %s\n", Surfaces().size(), seconds,
                    folder.string().c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "paint_surfaces: %s\n", e.what());
        return 1;
    }
    return 0;
}
