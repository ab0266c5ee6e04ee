/*
 * Tests drawing sprites from JSON descriptors into the shared sprite library. Descriptors go into
 * a temporary overlay folder, and Ensure is then asked for them by path without the extension. The
 * library is shared between tests and is not emptied here, so the tests use different sprite
 * names.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "controls_hud/HudSprites.h"
#include "engine/core/ContentError.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/resources/Resources.h"

namespace {

// A private asset overlay holding the descriptors a test writes.
class HudSpritesTest : public ::testing::Test {
protected:
    HudSpritesTest() {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir_ = std::filesystem::path(::testing::TempDir()) / ("hud-sprites-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Test");
        engine::Resources::AddOverlay(dir_);
    }
    ~HudSpritesTest() override {
        engine::Resources::ClearOverlays();
        engine::Resources::AddDefaultOverlays();
        // Drops what was loaded from the temporary folder, so later tests do not get these
        // descriptors from the cache.
        engine::Resources::ClearCache();
        std::filesystem::remove_all(dir_);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is fully written
        // before Ensure reads it.
        std::ofstream(dir_ / "Test" / (name + ".json")) << text;
    }
    std::filesystem::path dir_;
};

TEST_F(HudSpritesTest, ADescriptorIsDrawnOnceUnderItsName) {
    Write("Dot",
          R"({"size": [8, 4], "shapes": [{"type": "rect", "rect": [0, 0, 8, 4], "color": "#ff0000"}]})");
    HudSprites::Ensure("Test/Dot");
    engine::SpriteLibrary& library = engine::SpriteLibrary::Shared();
    ASSERT_TRUE(library.Has("Test/Dot"));
    const engine::SpriteImage& image = library.Get("Test/Dot");
    // The 8 x 4 descriptor gives a 16 x 8 image: sprites are drawn at twice their stated size.
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);
    EXPECT_EQ(image.rgba[0], 255);
    // Copied by value, because image is a reference and could show the new number after a redraw.
    const uint64_t revision = image.revision;
    HudSprites::Ensure("Test/Dot");
    EXPECT_EQ(library.Get("Test/Dot").revision, revision) << "not drawn again";
}

TEST_F(HudSpritesTest, ABrokenDescriptorStopsWithItsFileNamed) {
    Write("Broken", R"({"size": [8, 8], "shapes": [{"type": "star", "color": "#ff0000"}]})");
    try {
        HudSprites::Ensure("Test/Broken");
        FAIL() << "a broken picture passed";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("Test/Broken.json"), std::string::npos) << e.what();
    }
}

TEST_F(HudSpritesTest, ANameWithoutADescriptorIsLeftToTheLibrary) {
    // Neither a missing descriptor nor an empty name may throw, unlike a descriptor that exists
    // but is broken.
    HudSprites::Ensure("Test/Nothing");
    HudSprites::Ensure("");
    EXPECT_FALSE(engine::SpriteLibrary::Shared().Has("Test/Nothing"));
}

}  // namespace
