/*
 * Copies the framebuffer into memory as opaque RGBA with the top row first, and can write that
 * copy as a PNG. The PNG path reads through the same function and takes an empty vector as the
 * sign of failure.
 */
#include "engine/render/Screenshot.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

std::vector<uint8_t> ReadFramebufferRgba(int width, int height) {
    std::vector<uint8_t> pixels;
    if (!SDL_GL_GetCurrentContext() || width <= 0 || height <= 0) return pixels;
    const size_t row = static_cast<size_t>(width) * 4;
    pixels.resize(row * height);
    glFinish();
    // Packs rows without padding to match the buffer size. An alignment of 8 would stretch a 3
    // pixel row from 12 bytes to 16 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first; images want the top first.
    std::vector<uint8_t> tmp(row);
    // Stops at half the height: of 5 rows, 0 swaps with 4 and 1 with 3, while row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* b = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The window's alpha is meaningless on screen; a PNG should not come out see-through.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool ReadFramebufferToPng(const std::string& path, int width, int height) {
    if (!SDL_GL_GetCurrentContext()) {
        Log::Error("screenshot {}: no GL context (headless runs draw nothing)", path);
        return false;
    }
    std::vector<uint8_t> pixels = ReadFramebufferRgba(width, height);
    if (pixels.empty()) {
        Log::Error("screenshot {}: nothing to read at {}x{}", path, width, height);
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        Log::Error("screenshot {}: cannot write the file", path);
        return false;
    }
    Log::Info("screenshot written to {} ({}x{})", path, width, height);
    return true;
}

}  // namespace engine
