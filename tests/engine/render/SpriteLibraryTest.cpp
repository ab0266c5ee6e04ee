#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "engine/render/SpriteLibrary.h"
#include "engine/resources/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Points the asset folder at a scratch folder with one PNG, and back afterwards.
class SpriteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Resources::Root();
        dir = fs::temp_directory_path() /
              ("sprites-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(dir / "UI");
        const uint8_t px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
        ASSERT_TRUE(stbi_write_png((dir / "UI" / "icon.png").c_str(), 2, 2, 4, px, 8));
        std::ofstream((dir / "UI" / "broken.png").string()) << "not a png";
        Resources::SetRoot(dir);
    }
    void TearDown() override {
        Resources::SetRoot(previous);
        fs::remove_all(dir);
    }
    fs::path previous, dir;
    SpriteLibrary sprites;
};

}  // namespace

TEST_F(SpriteFiles, PngsLoadByNameWithoutExtension) {
    ASSERT_TRUE(sprites.Has("UI/icon"));
    const SpriteImage& img = sprites.Get("UI/icon");
    ASSERT_EQ(img.width, 2);
    ASSERT_EQ(img.height, 2);
    // Rows top first, as the file stores them.
    EXPECT_EQ(std::vector<uint8_t>(img.rgba.begin(), img.rgba.begin() + 4),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(img.rgba[15], 0);
}

TEST_F(SpriteFiles, MissingOrBrokenImagesDrawPlainWhite) {
    for (const char* name : {"UI/missing", "UI/broken", "../escape"}) {
        const SpriteImage& img = sprites.Get(name);
        EXPECT_EQ(img.width, 1) << name;
        EXPECT_EQ(img.rgba, (std::vector<uint8_t>{255, 255, 255, 255})) << name;
        EXPECT_FALSE(sprites.Has(name)) << name;
    }
}

TEST_F(SpriteFiles, ProceduralImagesReplaceAndBumpTheRevision) {
    const uint64_t before = sprites.Get("UI/icon").revision;
    sprites.RegisterProcedural("UI/icon", 1, 1, {1, 2, 3, 4});
    const SpriteImage& img = sprites.Get("UI/icon");
    EXPECT_EQ(img.rgba, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_NE(img.revision, before);
    EXPECT_THROW(sprites.RegisterProcedural("bad", 2, 2, {0, 0, 0, 0}), std::invalid_argument);
    // A name that warned as missing works once code registers it.
    sprites.Get("later");
    EXPECT_FALSE(sprites.Has("later"));
    sprites.RegisterProcedural("later", 1, 1, {9, 9, 9, 9});
    EXPECT_TRUE(sprites.Has("later"));
}
