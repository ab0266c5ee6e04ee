/*
 * Holds an image as tightly packed bytes and moves it to and from PNG files through the stb
 * libraries, turning stb's failure results into exceptions.
 */
#include "engine/app/PixelImage.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

// Negative sizes count as zero for the buffer, and the product is formed in size_t so that large
// images do not overflow int.
PixelImage::PixelImage(int width, int height, int channels)
    : width_(width),
      height_(height),
      channels_(channels),
      pixels_(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * std::max(channels, 0)) {}

void PixelImage::FlipVertically() {
    size_t stride = static_cast<size_t>(width_) * channels_;
    // Stops at half the height: with 5 rows, 0 swaps with 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        auto top = pixels_.begin() + static_cast<std::ptrdiff_t>(y * stride);
        auto bottom = pixels_.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * stride);
        std::swap_ranges(top, top + static_cast<std::ptrdiff_t>(stride), bottom);
    }
}

void PixelImage::SavePng(const std::string& path) const {
    if (width_ <= 0 || height_ <= 0 || channels_ < 1 || channels_ > 4)
        throw std::runtime_error("cannot write '" + path + "': the image is empty");
    if (!stbi_write_png(path.c_str(), width_, height_, channels_, pixels_.data(), width_ * channels_))
        throw std::runtime_error("cannot write the picture '" + path + "' (does its folder exist?)");
}

PixelImage PixelImage::LoadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 0 keeps the file's own channel count, returned in n.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 0);
    if (!data) throw std::runtime_error("cannot read the picture '" + path + "': " + stbi_failure_reason());
    PixelImage img(w, h, n);
    std::copy(data, data + img.pixels_.size(), img.pixels_.begin());
    stbi_image_free(data);
    return img;
}

}  // namespace engine
