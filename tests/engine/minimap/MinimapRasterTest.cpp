/*
 * Bakes small scenes of boxes into pictures and checks them by asking what colour a given world
 * point ended up as. A scene is a list of surfaces that point at meshes, so the meshes have to
 * outlive the bake. At turns a map point into a pixel, and loose colour tests such as Reddish
 * judge the result, because shading may alter the exact values. The later tests cover the view
 * from the front, input that yields no picture, and the arrow sprite, which is read straight from
 * its bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/minimap/MinimapRaster.h"

using namespace engine;

namespace {

// The rotation is applied first and the translation second, so a box turns about its own centre
// and then moves. The other order would swing it around the world origin.
Matrix4 Place(const Vector3& position, float yawDegrees = 0) {
    Matrix4 m = glm::translate(Matrix4(1.f), position);
    return m * glm::mat4_cast(math::Euler(0, yawDegrees, 0));
}

// The colour at a world point of the map, as read back from the picture.
struct Sample {
    int r, g, b, a;
};
// Normalized runs from 0 to 1 with y upward, while pixel rows run downward, hence the flip. In a
// 40 x 40 picture of the square 0..10, the point (5, 5) gives 0.5, 0.5 and so pixel (20, 19). The
// point has to lie inside the picture and short of its right and top edges: 1.0 would give column
// 40 or row -1, and nothing here clamps it.
Sample At(const MinimapPicture& p, const Vector2& mapPoint) {
    Vector2 n = p.Normalized(mapPoint);
    int x = static_cast<int>(n.x * p.width);
    int y = p.height - 1 - static_cast<int>(n.y * p.height);
    const uint8_t* px = p.Pixel(x, y);
    return {px[0], px[1], px[2], px[3]};
}

// A grey yard 20 m square (top at 0), a red block 4 m square and 3 m tall at (+5, +5) on it, and
// a blue block turned by 45 degrees at (-5, -5).
class Yard : public ::testing::Test {
protected:
    // The box is centred on its origin and 1 m thick, so placing it at y -0.5 brings its top to
    // exactly 0.
    Mesh ground = Mesh::Box({20, 1, 20});
    Mesh block = Mesh::Box({4, 3, 4});
    // Both blocks share one mesh and differ only in transform and colour. Lifting them by 1.5 m,
    // half their height, stands them on the yard.
    std::vector<MinimapSurface> surfaces{
        {&ground, Place({0, -0.5f, 0}), Color{0.5f, 0.5f, 0.5f, 1}, false},
        {&block, Place({5, 1.5f, 5}), Color{0.9f, 0.1f, 0.1f, 1}, false},
        {&block, Place({-5, 1.5f, -5}, 45), Color{0.1f, 0.1f, 0.9f, 1}, false},
    };
    MinimapRaster::Options options;
};

// Compares channels by ratio, so a shaded red still passes. The alpha test rejects pixels where
// nothing was drawn.
bool Reddish(const Sample& s) {
    return s.a == 255 && s.r > 2 * s.g && s.r > 2 * s.b;
}
bool Bluish(const Sample& s) {
    return s.a == 255 && s.b > 2 * s.r && s.b > 2 * s.g;
}
// The lower bound on red keeps near-black pixels, whose channels are also almost equal, from
// passing as yard.
bool Grey(const Sample& s) {
    return s.a == 255 && std::abs(s.r - s.g) < 8 && std::abs(s.g - s.b) < 8 && s.r > 40;
}

}  // namespace

TEST_F(Yard, EachPointShowsTheHighestSurfaceAboveIt) {
    MinimapPicture p = MinimapRaster::Bake(surfaces, options);
    ASSERT_FALSE(p.empty());
    struct Case {
        Vector2 point;
        bool (*expect)(const Sample&);
        const char* what;
    };
    // The turned block separates a true outline from a bounding box. Its half diagonal is 2.83 m,
    // so a point 2.2 m south of the centre is covered although the unturned side ends at 2 m. An
    // offset of (1.8, 1.8) is inside the unturned square, but 1.8 + 1.8 = 3.6 exceeds 2.83, so it
    // falls outside the turned one.
    const std::vector<Case> cases = {
        {{5, 5}, Reddish, "the red block's roof covers the yard"},
        {{6.5f, 3.5f}, Reddish, "near the block's corner, still on it"},
        {{-5, -5}, Bluish, "the turned block's centre"},
        {{-5, -7.2f}, Bluish, "the turned block reaches 2.8 m out along its diagonal"},
        {{-3.2f, -3.2f}, Grey, "the corner of its unturned square is bare yard"},
        {{0, 0}, Grey, "the open yard"},
        {{-8, 8}, Grey, "the far corner of the yard"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sample s = At(p, c.point);
        EXPECT_TRUE(c.expect(s)) << s.r << "," << s.g << "," << s.b << "," << s.a;
    }
}

TEST_F(Yard, NorthIsUpAndTheMarginIsClear) {
    MinimapPicture p = MinimapRaster::Bake(surfaces, options);
    // The red block lies north-east: the upper right of the picture.
    Vector2 n = p.Normalized({5, 5});
    EXPECT_GT(n.x, 0.5f);
    EXPECT_GT(n.y, 0.5f);
    int x = static_cast<int>(n.x * p.width), y = p.height - 1 - static_cast<int>(n.y * p.height);
    EXPECT_LT(y, p.height / 2) << "rows run from the north edge down";
    EXPECT_TRUE(Reddish({p.Pixel(x, y)[0], p.Pixel(x, y)[1], p.Pixel(x, y)[2], p.Pixel(x, y)[3]}));
    EXPECT_EQ(p.Pixel(0, 0)[3], 0) << "nothing is drawn in the margin";
    // Both blocks stay within the yard, so the ground alone sets the width: 20 m plus a margin on
    // either side.
    EXPECT_NEAR(p.extent().x, 20 + 2 * options.margin, 0.5f);
}

TEST_F(Yard, AStepInHeightDrawsADarkLineOnTheLowerSide) {
    MinimapPicture p = MinimapRaster::Bake(surfaces, options);
    const float step = p.metresPerPixel;
    // The red block spans x 3..7; just west of its west wall lies the yard.
    Sample edge = At(p, {3 - step * 0.5f, 5});
    Sample open = At(p, {1, 5});
    // The yard 2 m further out serves as the reference, so the test asks for a quarter less
    // brightness and not for a fixed colour.
    EXPECT_LT(edge.r + edge.g + edge.b, (open.r + open.g + open.b) * 0.75f);
    EXPECT_TRUE(Grey(open));
}

TEST_F(Yard, WaterTintsWhatLiesUnderIt) {
    // The pool spans -7..7 and its top is at 0.25 m: above the yard, below the 3 m roof. The point
    // (0, -8) is therefore dry but still on the yard.
    Mesh pool = Mesh::Box({14, 0.1f, 14});
    surfaces.push_back({&pool, Place({0, 0.2f, 0}), Color{0.1f, 0.4f, 0.9f, 0.5f}, true});
    MinimapPicture p = MinimapRaster::Bake(surfaces, options);
    Sample s = At(p, {0, 0});
    Sample dry = At(p, {0, -8});
    EXPECT_EQ(s.a, 255);
    EXPECT_GT(s.b, dry.b) << "bluer than the yard";
    EXPECT_GT(s.r, 30) << "the yard still shows through";
    EXPECT_TRUE(Reddish(At(p, {5, 5}))) << "water below a roof stays hidden";
}

TEST_F(Yard, OnlyTheGivenRegionIsDrawnAndTheSizeIsCapped) {
    // The region cuts through the yard, whose ground runs on to the west and south. With no margin
    // the picture must start exactly at x = 0.
    options.region = Bounds{{0, -1, 0}, {10, 3, 10}};
    options.margin = 0;
    MinimapPicture part = MinimapRaster::Bake(surfaces, options);
    EXPECT_NEAR(part.origin.x, 0, 1e-4f);
    EXPECT_NEAR(part.extent().x, 10, 0.3f);
    EXPECT_EQ(part.width, 40) << "4 pixels a metre";

    // Ten metres at 100 pixels a metre would need 1000 pixels, so the cap decides the size. World
    // points still have to map correctly at the reduced resolution.
    options.pixelsPerMetre = 100;
    options.maxSize = 64;
    MinimapPicture capped = MinimapRaster::Bake(surfaces, options);
    EXPECT_EQ(std::max(capped.width, capped.height), 64);
    EXPECT_TRUE(Reddish(At(capped, {5, 5})));
}

TEST(MinimapRaster, FromTheFrontTheTallerSideIsUpAndTheNearerSurfaceWins) {
    Mesh wall = Mesh::Box({10, 6, 1});
    Mesh crate = Mesh::Box({2, 2, 1});
    // The crate covers z -0.5..0.5 and the wall 4.5..5.5, so the smaller z is the nearer one. Both
    // cover the point (2, 4), where only depth can settle which is seen.
    std::vector<MinimapSurface> surfaces{
        {&wall, Place({0, 3, 5}), Color{0.5f, 0.5f, 0.5f, 1}, false},
        {&crate, Place({2, 4, 0}), Color{0.9f, 0.1f, 0.1f, 1}, false},
    };
    MinimapRaster::Options options;
    options.orientation = MinimapOrientation::XY;
    MinimapPicture p = MinimapRaster::Bake(surfaces, options);
    EXPECT_TRUE(Reddish(At(p, {2, 4}))) << "the crate stands in front of the wall";
    EXPECT_TRUE(Grey(At(p, {-3, 1})));
    // Without a margin this would be 5.5 / 6 = 0.92. A margin pulls it toward the middle, so the
    // bound is looser.
    EXPECT_GT(p.Normalized({0, 5.5f}).y, 0.7f) << "world y runs up the map";
}

TEST(MinimapRaster, NothingToDrawGivesAnEmptyPicture) {
    EXPECT_TRUE(MinimapRaster::Bake({}, {}).empty());
    Mesh box = Mesh::Box({1, 1, 1});
    MinimapRaster::Options zero;
    // A resolution of zero leaves no pixels to draw into, and the result must be an empty picture
    // even though there is a surface.
    zero.pixelsPerMetre = 0;
    EXPECT_TRUE(MinimapRaster::Bake({{&box, Matrix4(1.f), Color{}, false}}, zero).empty());
}

TEST(MinimapRaster, TheArrowPointsUp) {
    const int size = 32;
    std::vector<uint8_t> arrow = MinimapRaster::ArrowSprite(size);
    ASSERT_EQ(arrow.size(), static_cast<size_t>(size * size * 4));
    // Four bytes a pixel, rows from the top, alpha last: alpha(16, 4) reads byte (4 * 32 + 16) * 4
    // + 3 = 579.
    auto alpha = [&](int x, int y) { return arrow[(static_cast<size_t>(y) * size + x) * 4 + 3]; };
    EXPECT_GT(alpha(size / 2, 4), 0) << "the tip at the top";
    EXPECT_EQ(alpha(2, 4), 0);
    EXPECT_GT(alpha(4, size - 3), 0) << "the feet at the bottom";
    EXPECT_EQ(alpha(size / 2, size - 2), 0) << "the notch between the feet";
}
