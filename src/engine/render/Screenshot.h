#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Pixels of the bound framebuffer's colour buffer, RGBA8 rows top to bottom. Call after the frame
// is drawn and before the buffers are swapped (the back buffer is what gets read). Needs a
// current GL context; empty without one.
std::vector<uint8_t> ReadFramebufferRgba(int width, int height);

// Writes the framebuffer as a PNG (for --screenshot). Returns false and logs why when there is no
// GL context or the file cannot be written.
bool ReadFramebufferToPng(const std::string& path, int width, int height);

}  // namespace engine
