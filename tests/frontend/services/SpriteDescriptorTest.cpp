/*
 * Checks that JSON shape lists turn into the right pixels, that bad lists are refused with a
 * useful message, and that icons loaded through the resource manager end up in the shared sprite
 * library. The drawing tests parse a literal, rasterize it at a chosen scale and sample single
 * pixels by their authored coordinates. The refusal test goes through the same parser but looks at
 * the exception text. The last test uses the process-wide library and the real icons instead of
 * literals.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/render/SpriteLibrary.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/services/SpriteDescriptor.h"

namespace {

using Pixel = std::array<int, 4>;

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // The pixel under authored point (x, y).
    Pixel At(float x, float y, int scale) const {
        // Scales the authored point, cuts it down to whole pixels and finds the first of its four
        // bytes. In an image 80 pixels wide at scale 2, point (15, 10) is column 30 of row 20, so
        // i = (20 * 80 + 30) * 4 = 6520. There is no range check: the point has to lie inside the
        // image, and scale has to be the one the image was drawn with.
        const size_t i = (static_cast<size_t>(y * scale) * width + static_cast<size_t>(x * scale)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Rasterize returns the bytes and sets width and height through its reference arguments, so one
// call fills the whole Image.
Image Draw(const char* text, int scale = 1) {
    Image img;
    img.rgba = SpriteDescriptor::Parse(nlohmann::json::parse(text), "test.json")
                   .Rasterize(scale, img.width, img.height);
    return img;
}

TEST(SpriteDescriptor, ShapesCoverTheirAreaInOrder) {
    const Image img = Draw(R"({"size": [40, 20], "shapes": [
        {"type": "rect", "rect": [0, 0, 20, 20], "color": "#ff0000"},
        {"type": "rect", "rect": [10, 0, 10, 20], "color": "#0000ff80"},
        {"type": "circle", "center": [32, 6], "radius": 6, "width": 2, "color": "#00ff00"},
        {"type": "polygon", "points": [[21, 14], [25, 14], [25, 16], [23, 16], [23, 18], [21, 18]], "color": "#ffffff"}
    ]})",
                           2);
    // The authored size is multiplied by the scale: 40 x 20 units at scale 2 give 80 x 40 pixels.
    EXPECT_EQ(img.width, 80);
    EXPECT_EQ(img.height, 40);
    struct Case {
        const char* what;
        float x, y;
        Pixel expected;
    };
    // Shapes are painted in list order, later over earlier. Blue with alpha 0x80 covers 128/255 of
    // the red below, leaving 127 red and adding 128 blue on an opaque pixel. Point (32, 1) is five
    // units from the circle's centre, inside the band that width 2 leaves at radius 6. Point (24,
    // 17) is within the polygon's bounding box but right of x = 23 and below y = 16, so a fill
    // that ignored the concave corner would colour it.
    const std::vector<Case> cases = {
        {"opaque rect", 5, 10, {255, 0, 0, 255}},
        {"half-transparent blue over red", 15, 10, {127, 0, 128, 255}},
        {"ring", 32, 1, {0, 255, 0, 255}},
        {"inside the ring is empty", 32, 6, {0, 0, 0, 0}},
        {"concave polygon, its arm", 24, 15, {255, 255, 255, 255}},
        {"concave polygon, the notch", 24, 17, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Pixel p = img.At(c.x, c.y, 2);
        // The tolerance of 2 leaves room for rounding in blending and edge coverage.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(p[i], c.expected[i], 2) << "channel " << i;
    }
}

TEST(SpriteDescriptor, EdgesAreSmoothedAndRoundedCornersCut) {
    const Image img = Draw(R"({"size": [10, 10], "shapes": [
        {"type": "rect", "rect": [0, 0, 10, 10], "radius": 4, "color": "#ffffff"},
        {"type": "ellipse", "center": [5, 5], "radii": [5, 2.5], "color": "#000000"}
    ]})");
    // The corner arc is centred on (4, 4) with radius 4. Even the nearest corner of this pixel,
    // (1, 1), is about 4.24 away, so the pixel lies wholly outside and its alpha is exactly 0.
    EXPECT_EQ(img.At(0, 0, 1)[3], 0) << "the rounded corner is cut away";
    EXPECT_EQ(img.At(5, 0, 1)[3], 255);
    EXPECT_EQ(img.At(5, 5, 1)[0], 0) << "the ellipse covers the middle";
    // The ellipse reaches from y = 2.5 to 7.5, so row 1 keeps the white of the rect below it.
    EXPECT_EQ(img.At(5, 1, 1)[0], 255) << "but not above its vertical radius";
    // A pixel the ellipse's edge crosses is a mix, not all or nothing.
    const int edge = img.At(0, 5, 1)[0];
    // The ellipse's left tip is at (0, 5), and by y = 6 its edge has moved in to about x = 0.42.
    // Black therefore covers only part of this pixel, and the white beneath shows through.
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
}

TEST(SpriteDescriptor, MalformedDescriptorsNameTheFileAndShape) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The expected text is a fragment of the message, so a case may leave out the shape prefix.
    // Shape indexes count from zero: the second shape is reported as shapes[1]. The misspelt
    // "radus" leaves one field missing and another unknown, and the missing one is what gets
    // reported.
    const std::vector<Case> cases = {
        {R"([1, 2])", "expected an object"},
        {R"({"size": [0, 10], "shapes": []})", "field 'size': must be [width, height]"},
        {R"({"size": [10, 10]})", "field 'shapes': missing"},
        {R"({"size": [10, 10], "shapes": {}})", "field 'shapes': expected a list"},
        {R"({"size": [10, 10], "shapes": [], "colour": 1})", "field 'colour': unknown field"},
        {R"({"size": [10, 10], "shapes": [{"type": "star", "color": "#ffffff"}]})",
         "shapes[0] \"star\": field 'type': 'star' is not one of rect, circle, ellipse, polygon"},
        {R"({"size": [10, 10], "shapes": [{"type": "rect", "rect": [0, 0, 1, 1], "color": "red"}]})",
         "shapes[0] \"rect\": field 'color': 'red' is not #rrggbb or #rrggbbaa"},
        {R"({"size": [10, 10], "shapes": [{"type": "rect", "rect": [0, 0, 1, 1], "color": [1, 0, 0]}]})",
         "shapes[0] \"rect\": field 'color': expected \"#rrggbb\""},
        {R"({"size": [10, 10], "shapes": [{"type": "rect", "rect": [0, 0, 1], "color": "#fff000"}]})",
         "field 'rect': expected [x, y, width, height]"},
        {R"({"size": [10, 10], "shapes": [{"type": "rect", "rect": [0, 0, 1, 1], "color": "#fff000"},
              {"type": "circle", "center": [1, 1], "radus": 2, "color": "#fff000"}]})",
         "shapes[1] \"circle\": field 'radius': missing"},
        {R"({"size": [10, 10], "shapes": [{"type": "circle", "center": [1, 1], "radius": 2, "radii": 3,
              "color": "#fff000"}]})",
         "shapes[0] \"circle\": field 'radii': unknown field"},
        {R"({"size": [10, 10], "shapes": [{"type": "polygon", "points": [[0, 0], [1, 1]], "color": "#fff000"}]})",
         "field 'points': must list at least three"},
        {R"({"size": [10, 10], "shapes": [{"type": "polygon", "points": [[0, 0], [1, 1], [2]], "color": "#fff000"}]})",
         "field 'points': [2]: expected [x, y]"},
        {R"({"size": [10, 10], "shapes": [{"type": "ellipse", "center": [1, 1], "radii": [0, 1], "color": "#fff000"}]})",
         "field 'radii': must both be above 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            SpriteDescriptor::Parse(nlohmann::json::parse(c.text), "Icons/Broken.json");
            // Reached when Parse did not throw. It records the failure and lets the loop go on to
            // the remaining cases.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& e) {
            const std::string what = e.what();
            // rfind starting at position 0 can match only at the very beginning, so this tests for
            // a prefix.
            EXPECT_EQ(what.rfind("Icons/Broken.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(SpriteDescriptor, LoadedImagesAreDrawableByTheirName) {
    // Empties the library so that a head image found below was not left there by an earlier test.
    engine::SpriteLibrary::Shared().Clear();
    const Sprite head = ResourceManager::GetInstance().GetHeadSprite(0);
    // Stops the test here if the image is absent, before Get asks for it.
    ASSERT_TRUE(engine::SpriteLibrary::Shared().Has(head.path));
    const engine::SpriteImage& image = engine::SpriteLibrary::Shared().Get(head.path);
    EXPECT_EQ(image.width, 64 * SpriteDescriptor::kPixelsPerUnit);
    EXPECT_EQ(image.height, 64 * SpriteDescriptor::kPixelsPerUnit);
    // Round icon: transparent corner, opaque middle.
    EXPECT_EQ(image.rgba[3], 0);
    // Row times width plus column gives the pixel, times four its first byte; adding 3 reaches
    // alpha.
    const size_t middle = (static_cast<size_t>(image.height / 2) * image.width + image.width / 2) * 4;
    EXPECT_EQ(image.rgba[middle + 3], 255);
    // Every shipped image draws.
    for (const Sprite& s : ResourceManager::GetInstance().GetBlingBlingSprites())
        EXPECT_TRUE(engine::SpriteLibrary::Shared().Has(s.path)) << s.path;
}

}  // namespace
