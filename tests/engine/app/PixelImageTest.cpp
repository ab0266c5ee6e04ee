/*
 * Checks that PixelImage keeps its pixels through a PNG file, reverses its rows in place and
 * reports file failures by exceptions.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/app/PixelImage.h"

using engine::PixelImage;

TEST(PixelImage, PngRoundTripKeepsPixelsAndRowOrder) {
    PixelImage img(3, 2, 3);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            uint8_t* p = img.Pixel(x, y);
            // Columns get 0, 100, 200 and rows 0, 200, all within a byte, so a swapped channel, a
            // mirrored row or a wrong row order would change the data.
            p[0] = static_cast<uint8_t>(x * 100);
            p[1] = static_cast<uint8_t>(y * 200);
            p[2] = 7;
        }
    std::string path = ::testing::TempDir() + "image-roundtrip.png";
    img.SavePng(path);
    PixelImage back = PixelImage::LoadPng(path);
    EXPECT_EQ(back.width(), 3);
    EXPECT_EQ(back.height(), 2);
    EXPECT_EQ(back.channels(), 3);
    EXPECT_EQ(back.pixels(), img.pixels());
    std::filesystem::remove(path);
}

TEST(PixelImage, FlipTurnsBottomUpRowsAround) {
    // Odd heights have a middle row that must stay put: for 3, the rows 0, 1, 2 become 2, 1, 0. A
    // height of 1 must come out unchanged.
    for (int height : {1, 2, 3, 4}) {
        PixelImage img(2, height, 1);
        for (int y = 0; y < height; ++y) img.Pixel(0, y)[0] = img.Pixel(1, y)[0] = static_cast<uint8_t>(y);
        img.FlipVertically();
        for (int y = 0; y < height; ++y) EXPECT_EQ(img.Pixel(1, y)[0], height - 1 - y) << height;
    }
}

TEST(PixelImage, WritingWhereNoFolderExistsNamesTheFile) {
    PixelImage img(1, 1, 3);
    try {
        img.SavePng("/nonexistent-folder/shot.png");
        // Reached only if saving did not throw, which would otherwise let the test pass unnoticed.
        FAIL() << "written";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/shot.png"), std::string::npos) << e.what();
    }
    EXPECT_THROW(PixelImage::LoadPng("/nonexistent-folder/shot.png"), std::runtime_error);
    // The folder exists here, so it is the image without pixels that is refused.
    EXPECT_THROW(PixelImage().SavePng(::testing::TempDir() + "empty.png"), std::runtime_error);
}
