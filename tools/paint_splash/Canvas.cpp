/*
 * Holds a picture as premultiplied float RGBA, along with the masks that shape paint on it. Fill
 * and Wash ask a paint function for a straight colour at each pixel centre and pass it to Over,
 * which premultiplies it; Composite joins two canvases that are premultiplied already. Add may
 * push colour above 1, and it stays so until WritePng divides the alpha out, clamps and rounds to
 * bytes. Canvas::Blur and Blurred share one box blur.
 */
#include "Canvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace paint {

namespace {

float Clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    throw std::invalid_argument("not a hex digit");
}

// One running-sum pass of a box of 2r+1 samples over `n` values `stride` apart.
void BoxPass(float* v, int n, int stride, int r, std::vector<float>& scratch) {
    // The samples are copied first because `v` is overwritten in place while the sum still needs
    // the old values. `n` must be at least 1.
    scratch.assign(static_cast<size_t>(n), 0.f);
    for (int i = 0; i < n; ++i) scratch[static_cast<size_t>(i)] = v[static_cast<size_t>(i) * stride];
    double sum = 0;
    const float inv = 1.f / static_cast<float>(2 * r + 1);
    // Samples beyond either end repeat the edge value. With r = 1, the values 0, 3, 6 start with
    // the sum 0 + 0 + 3 and come out as 1, 3, 5.
    for (int i = -r; i <= r; ++i) sum += scratch[static_cast<size_t>(std::clamp(i, 0, n - 1))];
    for (int i = 0; i < n; ++i) {
        v[static_cast<size_t>(i) * stride] = static_cast<float>(sum) * inv;
        sum += scratch[static_cast<size_t>(std::min(i + r + 1, n - 1))];
        sum -= scratch[static_cast<size_t>(std::max(i - r, 0))];
    }
}

// The cost does not grow with the radius, as each box is a running sum. A radius of 10 gives boxes
// of r = 6; r is never below 1, so even a radius of 0 softens a little.
void BlurPlane(float* v, int w, int h, int channels, float radius) {
    // Three boxes of about radius / sqrt(3) come close to a gaussian of that spread.
    const int r = std::max(1, static_cast<int>(std::lround(radius / 1.73f)));
    std::vector<float> scratch;
    for (int pass = 0; pass < 3; ++pass)
        for (int c = 0; c < channels; ++c) {
            // Channels are interleaved, so a row steps by `channels` and a column by a whole row
            // of floats.
            for (int y = 0; y < h; ++y)
                BoxPass(v + (static_cast<size_t>(y) * w) * channels + c, w, channels, r, scratch);
            for (int x = 0; x < w; ++x)
                BoxPass(v + static_cast<size_t>(x) * channels + c, h, w * channels, r, scratch);
        }
}

}  // namespace

Color Hex(const char* text) {
    std::string s(text);
    if (s.size() != 7 && s.size() != 9) throw std::invalid_argument("colour '" + s + "' is not #rrggbb[aa]");
    // Two digits make one channel: "80" is 128, or about 0.502. A wrong digit throws from
    // HexDigit.
    auto byte = [&](size_t i) {
        return static_cast<float>(HexDigit(s[i]) * 16 + HexDigit(s[i + 1])) / 255.f;
    };
    return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

Color Scale(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// `width` and `height` are declared before `value`, so its size uses the clamped numbers and a
// negative size gives an empty mask.
Mask::Mask(int x0_, int y0_, int w, int h)
    : x0(x0_),
      y0(y0_),
      width(std::max(w, 0)),
      height(std::max(h, 0)),
      value(static_cast<size_t>(width) * static_cast<size_t>(height), 0.f) {}

float Mask::At(int x, int y) const {
    if (x < x0 || y < y0 || x >= x0 + width || y >= y0 + height) return 0;
    return value[static_cast<size_t>((y - y0) * width + (x - x0))];
}

Canvas::Canvas(int width, int height, Color fill)
    : width_(width), height_(height), rgba_(static_cast<size_t>(width) * height * 4) {
    for (size_t i = 0; i < rgba_.size(); i += 4) {
        rgba_[i] = fill.r * fill.a;
        rgba_[i + 1] = fill.g * fill.a;
        rgba_[i + 2] = fill.b * fill.a;
        rgba_[i + 3] = fill.a;
    }
}

// Does no bounds check, unlike Over and Add. A pixel without alpha returns transparent black,
// which avoids dividing by zero.
Color Canvas::Get(int x, int y) const {
    const float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Red 1 with alpha 0.5 at coverage 0.5 gives a = 0.25; over an opaque red of 0.2 the result is
// 0.25 + 0.2 * 0.75 = 0.4.
void Canvas::Over(int x, int y, const Color& c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const float a = Clamp01(c.a * coverage);
    if (a <= 0) return;
    float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r * a + p[0] * (1 - a);
    p[1] = c.g * a + p[1] * (1 - a);
    p[2] = c.b * a + p[2] * (1 - a);
    p[3] = a + p[3] * (1 - a);
}

// Only alpha is capped, so overlapping glows keep adding up. Raising alpha lets light show on a
// transparent pixel too.
void Canvas::Add(int x, int y, const Color& c, float amount) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || amount <= 0) return;
    float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
    const float k = c.a * amount;
    p[0] += c.r * k;
    p[1] += c.g * k;
    p[2] += c.b * k;
    p[3] = std::min(1.f, p[3] + k);
}

// The loops cover only the overlap of mask and canvas, so a mask may hang over the edge or miss
// the picture entirely.
void Canvas::Fill(const Mask& mask, const Paint& paint) {
    const int xa = std::max(mask.x0, 0), xb = std::min(mask.x0 + mask.width, width_);
    const int ya = std::max(mask.y0, 0), yb = std::min(mask.y0 + mask.height, height_);
    for (int y = ya; y < yb; ++y)
        for (int x = xa; x < xb; ++x) {
            const float m = mask.At(x, y);
            if (m > 0) Over(x, y, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), m);
        }
}

void Canvas::Fill(const Mask& mask, const Color& c) {
    Fill(mask, [&c](float, float) { return c; });
}

void Canvas::Wash(const Paint& paint) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            Over(x, y, paint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
}

void Canvas::Composite(const Canvas& layer, float opacity, bool additive, int dx, int dy) {
    for (int y = 0; y < layer.height(); ++y)
        for (int x = 0; x < layer.width(); ++x) {
            const int tx = x + dx, ty = y + dy;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            const float* s = &layer.rgba_[(static_cast<size_t>(y) * layer.width_ + x) * 4];
            float* p = &rgba_[(static_cast<size_t>(ty) * width_ + tx) * 4];
            if (additive) {
                for (int c = 0; c < 3; ++c) p[c] += s[c] * opacity;
                p[3] = std::min(1.f, p[3] + s[3] * opacity);
            } else {
                // The layer's colours already carry their alpha, so they are scaled by opacity
                // alone; multiplying by `a` would apply alpha twice.
                const float a = s[3] * opacity;
                for (int c = 0; c < 3; ++c) p[c] = s[c] * opacity + p[c] * (1 - a);
                p[3] = a + p[3] * (1 - a);
            }
        }
}

void Canvas::Blur(float radius) {
    BlurPlane(rgba_.data(), width_, height_, 4, radius);
}

void Canvas::WritePng(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    std::vector<std::uint8_t> bytes(static_cast<size_t>(width_) * height_ * 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const float a = Clamp01(rgba_[i + 3]);
        // A little noise before rounding, so long gradients of the sky do not band.
        std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
        h ^= h >> 15;
        h *= 2246822519u;
        h ^= h >> 13;
        // Ranges from -0.5 to 0.5, so a level of 100.3 rounds up to 101 in about 30% of pixels and
        // the average is kept. The noise comes from the byte index, so it repeats on each run.
        const float dither = static_cast<float>(h & 0xffff) / 65535.f - 0.5f;
        for (int c = 0; c < 3; ++c) {
            const float v = a > 0 ? Clamp01(rgba_[i + c] / a) : 0;
            // The clamp is needed because dither can carry a full 255 up to 256, which would wrap
            // to 0 in a byte.
            bytes[i + c] = static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.f + dither), 0L, 255L));
        }
        bytes[i + 3] = static_cast<std::uint8_t>(std::lround(a * 255.f));
    }
    if (!stbi_write_png(file.string().c_str(), width_, height_, 4, bytes.data(), width_ * 4))
        throw std::runtime_error("cannot write " + file.string());
}

// A radius of 10 adds 15 pixels on every side. The origin moves back by the same amount, so the
// shape keeps its place in the picture.
Mask Blurred(const Mask& mask, float radius) {
    const int grow = static_cast<int>(std::ceil(radius * 1.5f));
    Mask out(mask.x0 - grow, mask.y0 - grow, mask.width + 2 * grow, mask.height + 2 * grow);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            out.value[static_cast<size_t>((y + grow) * out.width + x + grow)] =
                mask.value[static_cast<size_t>(y * mask.width + x)];
    BlurPlane(out.value.data(), out.width, out.height, 1, radius);
    return out;
}

}  // namespace paint
