#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

// An image authored as shapes in JSON (the format is in assets/HeadSprite/README.md) instead of a
// bitmap. Parse checks every part and refuses a broken file naming it and the shape; Rasterize
// turns it into pixels the sprite library can hold under the image's name.
class SpriteDescriptor {
public:
    // Authored units are rasterized at this many pixels each, so icons stay sharp on large widgets.
    static constexpr int kPixelsPerUnit = 2;

    struct Shape {
        enum class Type { Rect, Circle, Ellipse, Polygon };
        Type type = Type::Rect;
        engine::Color color;
        // Rect: lower corner (x, y top-left origin) and size; circle and ellipse: centre and radii.
        engine::Vector2 position{0, 0};
        engine::Vector2 size{0, 0};
        // Rect: corner radius; circle: ring thickness (0 fills it).
        float radius = 0;
        float width = 0;
        std::vector<engine::Vector2> points;
    };

    int width = 0;
    int height = 0;
    std::vector<Shape> shapes;

    // Throws engine::ContentError naming `file` (and the shape) for anything malformed.
    static SpriteDescriptor Parse(const nlohmann::json& descriptor, const std::string& file);

    // RGBA8 pixels (straight alpha), rows top to bottom, `scale` pixels per unit, each pixel the
    // average of 4 x 4 samples so edges are smooth. Outside every shape is transparent.
    std::vector<std::uint8_t> Rasterize(int scale, int& outWidth, int& outHeight) const;
};
