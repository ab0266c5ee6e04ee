#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/render/SpriteLibrary.h"

using engine::SpriteImage;
using engine::SpriteLibrary;

namespace {

SpriteImage Pixels(int w, int h, uint8_t red) {
    SpriteImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 255);
    for (size_t i = 0; i < image.rgba.size(); i += 4) image.rgba[i] = red;
    return image;
}

}  // namespace

// A deferred picture is made only when its pixels are first asked for, once, and counts as
// there before that.
TEST(SpriteLibrary, ADeferredPictureIsDrawnOnItsFirstUseOnly) {
    SpriteLibrary library;
    int made = 0;
    library.RegisterDeferred("Cards/Face", [&] {
        ++made;
        return Pixels(3, 2, 7);
    });
    EXPECT_TRUE(library.Has("Cards/Face"));
    EXPECT_EQ(made, 0);
    const SpriteImage& first = library.Get("Cards/Face");
    EXPECT_EQ(made, 1);
    EXPECT_EQ(first.width, 3);
    EXPECT_EQ(first.height, 2);
    EXPECT_EQ(first.rgba[0], 7);
    const uint64_t revision = first.revision;
    EXPECT_EQ(library.Get("Cards/Face").revision, revision);
    EXPECT_EQ(made, 1);
}

// Registering again replaces the picture, drawn or not, and gives the new one a new revision.
TEST(SpriteLibrary, RegisteringAgainReplacesADeferredOrDrawnPicture) {
    SpriteLibrary library;
    int deferredMade = 0;
    library.RegisterDeferred("Icon", [&] {
        ++deferredMade;
        return Pixels(1, 1, 1);
    });
    SpriteImage drawn = Pixels(2, 2, 2);
    library.RegisterProcedural("Icon", 2, 2, drawn.rgba);
    EXPECT_EQ(library.Get("Icon").rgba[0], 2);
    EXPECT_EQ(deferredMade, 0) << "the replaced picture is never made";
    const uint64_t before = library.Get("Icon").revision;
    library.RegisterDeferred("Icon", [] { return Pixels(1, 1, 3); });
    EXPECT_EQ(library.Get("Icon").rgba[0], 3);
    EXPECT_NE(library.Get("Icon").revision, before);
    library.Clear();
    library.RegisterDeferred("Gone", [] { return Pixels(1, 1, 4); });
    library.Clear();
    EXPECT_FALSE(library.Has("Gone"));
}

// What a deferred picture makes is checked as any registered picture is.
TEST(SpriteLibrary, ADeferredPictureOfTheWrongSizeIsRefusedWhenDrawn) {
    SpriteLibrary library;
    EXPECT_THROW(library.RegisterDeferred("Nothing", nullptr), std::invalid_argument);
    library.RegisterDeferred("Short", [] {
        SpriteImage image = Pixels(2, 2, 0);
        image.rgba.resize(3);
        return image;
    });
    EXPECT_THROW(library.Get("Short"), std::invalid_argument);
}
