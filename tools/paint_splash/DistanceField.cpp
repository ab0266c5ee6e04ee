/*
 * Turns a coverage mask into signed distances. Distances splits the pixels into inside and outside
 * at half coverage, and SquaredDistances measures to the nearest pixel of either kind, running
 * Line down the columns and then along the rows. The two results are joined into one signed field,
 * which At reads in the mask's own coordinates.
 */
#include "DistanceField.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace paint {

namespace {

constexpr float kFar = 1e10f;

// Squared distances along one line: the lower envelope of parabolas rooted at each sample
// (Felzenszwalb and Huttenlocher), in doubles so the far value keeps the small terms.
void Line(const float* f, float* d, int n, std::vector<int>& v, std::vector<double>& z) {
    // v holds the roots of the parabolas on the envelope and z the borders between them. n must be
    // at least 1, since z[1] is written below.
    v.assign(static_cast<size_t>(n), 0);
    z.assign(static_cast<size_t>(n) + 1, 0);
    auto cross = [&](int q, int p) {
        return ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) / (2.0 * (q - p));
    };
    size_t k = 0;
    z[0] = -std::numeric_limits<double>::infinity();
    z[1] = std::numeric_limits<double>::infinity();
    for (int q = 1; q < n; ++q) {
        double s = cross(q, v[k]);
        // Drops parabolas that the new one hides. z[0] is minus infinity, so k cannot fall below
        // 0. With f = {0, far, far}, the parabola at 2 removes the one at 1, and d becomes 0, 1,
        // 4.
        while (s <= z[k]) {
            --k;
            s = cross(q, v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        const int p = v[k];
        d[q] = static_cast<float>(static_cast<double>(q - p) * (q - p) + f[p]);
    }
}

std::vector<float> SquaredDistances(const std::vector<char>& seeds, int w, int h) {
    std::vector<float> g(seeds.size());
    for (size_t i = 0; i < seeds.size(); ++i) g[i] = seeds[i] ? 0.f : kFar;
    std::vector<float> f(static_cast<size_t>(std::max(w, h))), d(f.size());
    std::vector<int> v;
    std::vector<double> z;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[static_cast<size_t>(y)] = g[static_cast<size_t>(y) * w + x];
        Line(f.data(), d.data(), h, v, z);
        for (int y = 0; y < h; ++y) g[static_cast<size_t>(y) * w + x] = d[static_cast<size_t>(y)];
    }
    for (int y = 0; y < h; ++y) {
        // Rows lie together in g and need no copy, but the result goes to d first because Line
        // still reads its input while writing.
        Line(&g[static_cast<size_t>(y) * w], d.data(), w, v, z);
        std::copy(d.begin(), d.begin() + w, g.begin() + static_cast<long>(y) * w);
    }
    return g;
}

}  // namespace

float DistanceField::At(int x, int y) const {
    // Outside the field the answer is a huge positive distance, so callers treat it as far outside
    // the shape.
    if (x < x0 || y < y0 || x >= x0 + width || y >= y0 + height) return kFar;
    return value[static_cast<size_t>((y - y0) * width + (x - x0))];
}

DistanceField Distances(const Mask& mask, int margin) {
    DistanceField out;
    out.x0 = mask.x0 - margin;
    out.y0 = mask.y0 - margin;
    out.width = mask.width + 2 * margin;
    out.height = mask.height + 2 * margin;
    const size_t n = static_cast<size_t>(out.width) * out.height;
    std::vector<char> inside(n), outside(n);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const bool in = mask.At(x + out.x0, y + out.y0) >= 0.5f;
            inside[static_cast<size_t>(y) * out.width + x] = in;
            outside[static_cast<size_t>(y) * out.width + x] = !in;
        }
    // With no pixel of one kind, these distances stay near kFar.
    const std::vector<float> toInside = SquaredDistances(inside, out.width, out.height);
    const std::vector<float> toOutside = SquaredDistances(outside, out.width, out.height);
    out.value.resize(n);
    for (size_t i = 0; i < n; ++i) {
        // Half a pixel either way puts the zero on the edge between the two kinds of pixel.
        out.value[i] = inside[i] ? -(std::sqrt(toOutside[i]) - 0.5f) : std::sqrt(toInside[i]) - 0.5f;
    }
    return out;
}

}  // namespace paint
