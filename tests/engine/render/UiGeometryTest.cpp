/*
 * Checks the triangles built for UI images: partial fills, texture coordinates and rotation. Each
 * test describes one image through the same helper, lets UiGeometry turn it into a triangle list,
 * then measures that list by area, by bounding box or by single vertices. The vertex checks rely
 * on the order in which triangles are emitted, so changing that order breaks them even if the
 * picture stays the same.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/UiGeometry.h"

using namespace engine;

namespace {

// The rect is x, y, width, height with y growing downwards: it spans x 100 to 300 and y 50 to 130,
// with its centre at (200, 90). The numbers expected below derive from these.
UiDrawCommand Image(UiFillMethod fill, float amount, int origin = 0) {
    UiDrawCommand c;
    c.rect = {100, 50, 200, 80};
    c.fill = fill;
    c.fillAmount = amount;
    c.fillOrigin = origin;
    return c;
}

struct Extent {
    float minX, maxX, minY, maxY;
};

// The starting values are inside out, so the first vertex replaces all four. An empty list keeps
// minX above maxX.
Extent Of(const std::vector<UiVertex>& v) {
    Extent e{1e9f, -1e9f, 1e9f, -1e9f};
    for (const UiVertex& p : v) {
        e.minX = std::min(e.minX, p.x), e.maxX = std::max(e.maxX, p.x);
        e.minY = std::min(e.minY, p.y), e.maxY = std::max(e.maxY, p.y);
    }
    return e;
}

}  // namespace

TEST(UiGeometry, RadialFillCoversItsShareOfTheImage) {
    // At multiples of 45 degrees the swept share of the normalized square equals the amount.
    for (int origin = 0; origin < 4; ++origin)
        for (float amount : {0.125f, 0.25f, 0.5f, 0.625f, 0.875f, 1.f}) {
            // The list is new for each case, so the area is that of one image: an amount of 0.125
            // must cover 0.125 x 16000 = 2000. An angle such as 30 degrees would not fit this
            // rule, since it cuts about 0.072 of a square rather than 1/12.
            std::vector<UiVertex> tris;
            UiGeometry::Image(Image(UiFillMethod::Radial360, amount, origin), tris);
            EXPECT_NEAR(UiGeometry::Area(tris), amount * 200 * 80, 0.5f)
                << "origin " << origin << " amount " << amount;
        }
    std::vector<UiVertex> none;
    UiGeometry::Image(Image(UiFillMethod::Radial360, 0), none);
    EXPECT_TRUE(none.empty());
}

TEST(UiGeometry, RadialFillSweepsClockwiseFromItsOrigin) {
    // From the top, a quarter ends at the middle of the right edge and covers the top-right part.
    std::vector<UiVertex> tris;
    UiGeometry::Image(Image(UiFillMethod::Radial360, 0.25f, 0), tris);
    Extent e = Of(tris);
    EXPECT_FLOAT_EQ(e.minX, 200);
    EXPECT_FLOAT_EQ(e.maxX, 300);
    EXPECT_FLOAT_EQ(e.minY, 50);
    EXPECT_FLOAT_EQ(e.maxY, 90);
    // The last vertex is where the sweep stops.
    EXPECT_FLOAT_EQ(tris.back().x, 300);
    EXPECT_FLOAT_EQ(tris.back().y, 90);
    // Texture coordinates follow positions, so a filled icon is cut, not squeezed.
    for (const UiVertex& v : tris) {
        EXPECT_NEAR(v.u, (v.x - 100) / 200, 1e-5f);
        EXPECT_NEAR(v.v, (v.y - 50) / 80, 1e-5f);
    }
    // From the bottom, a quarter covers the bottom-left part.
    tris.clear();
    // Origin 2 is the bottom edge, and clockwise from there leads to the left.
    UiGeometry::Image(Image(UiFillMethod::Radial360, 0.25f, 2), tris);
    e = Of(tris);
    EXPECT_FLOAT_EQ(e.minX, 100);
    EXPECT_FLOAT_EQ(e.maxX, 200);
    EXPECT_FLOAT_EQ(e.minY, 90);
    EXPECT_FLOAT_EQ(e.maxY, 130);
}

TEST(UiGeometry, LinearFillsCutFromTheirOrigin) {
    struct Case {
        const char* what;
        UiFillMethod fill;
        int origin;
        Extent extent;
        float u0, v0;
    };
    // A quarter is 50 of the 200 width or 20 of the 80 height. The first vertex is the top-left of
    // what remains, so a fill from the right starts at x = 250 with u = 150 / 200 = 0.75.
    const std::vector<Case> cases = {
        {"horizontal from the left", UiFillMethod::Horizontal, 0, {100, 150, 50, 130}, 0, 0},
        {"horizontal from the right", UiFillMethod::Horizontal, 1, {250, 300, 50, 130}, 0.75f, 0},
        {"vertical from the bottom", UiFillMethod::Vertical, 0, {100, 300, 110, 130}, 0, 0.75f},
        {"vertical from the top", UiFillMethod::Vertical, 1, {100, 300, 50, 70}, 0, 0},
    };
    for (const auto& c : cases) {
        std::vector<UiVertex> tris;
        UiGeometry::Image(Image(c.fill, 0.25f, c.origin), tris);
        // Two triangles make the cut rect. This stops the test before tris[0] is read from an
        // empty list.
        ASSERT_EQ(tris.size(), 6u) << c.what;
        Extent e = Of(tris);
        EXPECT_FLOAT_EQ(e.minX, c.extent.minX) << c.what;
        EXPECT_FLOAT_EQ(e.maxX, c.extent.maxX) << c.what;
        EXPECT_FLOAT_EQ(e.minY, c.extent.minY) << c.what;
        EXPECT_FLOAT_EQ(e.maxY, c.extent.maxY) << c.what;
        EXPECT_FLOAT_EQ(tris[0].u, c.u0) << c.what;
        EXPECT_FLOAT_EQ(tris[0].v, c.v0) << c.what;
    }
}

// The top-left corner lies at (-100, -40) from the centre. With y pointing down, a
// counter-clockwise quarter turn takes it to (-40, 100), which is (160, 190) on screen.
TEST(UiGeometry, RotationTurnsCounterClockwiseAboutTheCentre) {
    UiDrawCommand c = Image(UiFillMethod::None, 1);
    c.rotation = 90;
    std::vector<UiVertex> tris;
    UiGeometry::Image(c, tris);
    ASSERT_EQ(tris.size(), 6u);
    // The top-left corner swings to the bottom-left: the 200x80 rect now stands 80 wide, 200 tall.
    EXPECT_NEAR(tris[0].x, 200 - 40, 1e-3f);
    EXPECT_NEAR(tris[0].y, 90 + 100, 1e-3f);
    Extent e = Of(tris);
    EXPECT_NEAR(e.maxX - e.minX, 80, 1e-3f);
    EXPECT_NEAR(e.maxY - e.minY, 200, 1e-3f);
    EXPECT_NEAR(UiGeometry::Area(tris), 200 * 80, 0.5f);
}
