#pragma once

#include <vector>

#include "engine/render/FrameStats.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class TextureCache;

// Draws a UI draw list over the frame: images (plain, sprite, filled, rotated) and texts in list
// order with alpha blending, each clipped to its clip rect. Texts wrap at their rect's width, sit
// in it by their alignment on whole pixels, and are not rotated. Consecutive commands that share
// a texture and clip go in one draw call. Needs a current GL context.
class UiPass {
public:
    UiPass();
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    void Init();
    void Release();
    void Forget();
    // `width` x `height` is the drawable in pixels; the list's own screen size (when set) is
    // stretched onto it.
    void Draw(const UiDrawList& list, int width, int height, TextureCache& textures, FrameStats& stats);

private:
    struct DrawRange {
        size_t first;
        size_t count;
        unsigned texture;
        bool clipping;
        UiRect clip;
    };

    ShaderProgram program_;
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<UiVertex> vertices_;
    std::vector<DrawRange> draws_;
};

}  // namespace engine
