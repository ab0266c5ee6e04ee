#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace paint {

// A colour with straight (not premultiplied) alpha, channels 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb" or "#rrggbbaa".
Color Hex(const char* text);
Color Mix(const Color& a, const Color& b, float t);
Color WithAlpha(Color c, float a);
Color Scale(Color c, float k);

// Coverage of a shape, 0..1 per pixel, over the rectangle [x0, x0 + width) x [y0, y0 + height)
// of the picture it is meant for (shapes are small next to a backdrop).
struct Mask {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<float> value;

    Mask() = default;
    Mask(int x0, int y0, int width, int height);
    float At(int x, int y) const;  // picture coordinates; 0 outside
    float& Ref(int x, int y) { return value[static_cast<size_t>((y - y0) * width + (x - x0))]; }
};

// A picture being painted: premultiplied RGBA floats, rows top to bottom, y down.
class Canvas {
public:
    Canvas(int width, int height, Color fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }

    // Straight colour of a pixel.
    Color Get(int x, int y) const;
    // `c` over the pixel with `coverage` (0..1) of its area.
    void Over(int x, int y, const Color& c, float coverage = 1);
    // Light added to the pixel (glows, embers), times `amount`.
    void Add(int x, int y, const Color& c, float amount);

    using Paint = std::function<Color(float x, float y)>;
    // Fills the mask's coverage with a colour that may vary by pixel.
    void Fill(const Mask& mask, const Paint& paint);
    void Fill(const Mask& mask, const Color& c);
    // Every pixel painted by `paint` (a sky, a wash of light).
    void Wash(const Paint& paint);
    // `layer` over this picture (or added as light) at `opacity`, offset by (dx, dy).
    void Composite(const Canvas& layer, float opacity = 1, bool additive = false, int dx = 0, int dy = 0);
    // A gaussian-like blur (three box passes) of `radius` pixels.
    void Blur(float radius);

    // 8-bit straight-alpha PNG; creates the folder.
    void WritePng(const std::filesystem::path& file) const;

private:
    int width_, height_;
    std::vector<float> rgba_;
};

// Blurs the coverage of a mask (soft shadows, glows); the mask grows by the radius.
Mask Blurred(const Mask& mask, float radius);

}  // namespace paint
