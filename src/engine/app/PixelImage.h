#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// 8-bit pixels, rows top-down (the first row is the top of the picture).
class PixelImage {
public:
    PixelImage() = default;
    PixelImage(int width, int height, int channels);

    int width() const { return width_; }
    int height() const { return height_; }
    int channels() const { return channels_; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    uint8_t* Pixel(int x, int y) { return &pixels_[(static_cast<size_t>(y) * width_ + x) * channels_]; }
    const uint8_t* Pixel(int x, int y) const {
        return &pixels_[(static_cast<size_t>(y) * width_ + x) * channels_];
    }

    // GL reads rows bottom-up; this turns them around.
    void FlipVertically();

    // Throws std::runtime_error naming the file when it cannot be written or read.
    void SavePng(const std::string& path) const;
    static PixelImage LoadPng(const std::string& path);

private:
    int width_ = 0;
    int height_ = 0;
    int channels_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
