/*
 * Converts a UI draw list into one vertex array and a short list of draw ranges, then uploads the
 * array once and issues one GL draw per range. Textures and their sizes come from the
 * TextureCache, triangles from UiGeometry. Init has to run with a current context before the first
 * Draw. The vertex and range vectors are kept between frames only to reuse their memory; their
 * contents are rebuilt by each Draw that has something to process.
 */
#include "engine/render/UiPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

// Maps pixels to clip space and flips y: on a screen 800 wide, x 0 becomes -1 and x 800 becomes 1,
// while y 0 lands at the top.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Multiplying by the vertex colour is what tints the white text textures.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// The largest rect of the sprite's aspect (width / height) centred in `r`.
UiRect FitInside(const UiRect& r, float aspect) {
    // An empty rect goes back unchanged, which avoids dividing by a zero height; UiGeometry then
    // emits nothing for it.
    if (r.width <= 0 || r.height <= 0) return r;
    // A 200 x 100 rect with a square sprite is too wide, so it becomes 100 x 100, moved 50 to the
    // right.
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Exact comparison is enough: a tiny difference costs an extra draw call, not a wrong picture.
bool SameClip(const UiRect& a, const UiRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

UiPass::UiPass() = default;
UiPass::~UiPass() = default;

// The vertex array object records the attribute layout and the buffer behind it, so Draw only has
// to bind it. The offsets follow UiVertex; a change to that struct must be matched here and in the
// shader inputs.
void UiPass::Init() {
    program_.Build("ui", kVertexShader, kFragmentShader);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
}

// Zero handles are skipped and Forget zeroes them afterwards, so calling this twice deletes
// neither the array nor the buffer twice.
void UiPass::Release() {
    program_.Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    Forget();
}

// Drops the handles without deleting the array or buffer, as suits a context that no longer
// exists. Capacity returns to 0 because a new buffer starts without storage; Init must run again
// before drawing.
void UiPass::Forget() {
    program_.Forget();
    vao_ = vbo_ = 0;
    capacity_ = 0;
    vertices_.clear();
    draws_.clear();
}

void UiPass::Draw(const UiDrawList& list, int width, int height, TextureCache& textures, FrameStats& stats) {
    if (list.commands.empty() || width <= 0 || height <= 0) return;
    const float screenW =
        list.screenWidth > 0 ? static_cast<float>(list.screenWidth) : static_cast<float>(width);
    const float screenH =
        list.screenHeight > 0 ? static_cast<float>(list.screenHeight) : static_cast<float>(height);
    // Drawable pixels per list unit, needed for scissor boxes only, since the shader already
    // divides positions by the list's size. A list 960 wide on a drawable of 1920 gives 2.
    const float sx = static_cast<float>(width) / screenW, sy = static_cast<float>(height) / screenH;

    // Build every vertex first so the list goes to the GPU in one upload.
    vertices_.clear();
    draws_.clear();
    for (const UiDrawCommand& cmd : list.commands) {
        // Fully transparent commands are dropped before any texture lookup and are not counted.
        if (cmd.color.a <= 0) continue;
        ++stats.uiCommands;
        const size_t first = vertices_.size();
        unsigned texture = 0;
        if (cmd.kind == UiDrawCommand::Kind::Image) {
            const TextureCache::Texture t = textures.Sprite(cmd.sprite);
            // Only a named sprite with a known size has an aspect to keep; otherwise the image
            // fills its whole rect.
            if (cmd.preserveAspect && !cmd.sprite.empty() && t.width > 0 && t.height > 0) {
                UiDrawCommand fitted = cmd;
                fitted.rect = FitInside(cmd.rect, static_cast<float>(t.width) / static_cast<float>(t.height));
                UiGeometry::Image(fitted, vertices_);
            } else {
                UiGeometry::Image(cmd, vertices_);
            }
            texture = t.id;
        } else {
            const TextureCache::Texture* t =
                textures.Text(cmd.text, cmd.fontSize, cmd.bold, cmd.rect.width, cmd.align);
            if (!t) continue;
            const Vector2 offset =
                TextLayout::BlockOffset(cmd.align, {cmd.rect.width, cmd.rect.height},
                                        {static_cast<float>(t->width), static_cast<float>(t->height)});
            // Whole pixels keep glyph edges sharp.
            UiRect r{std::round(cmd.rect.x) + offset.x, std::round(cmd.rect.y) + offset.y,
                     static_cast<float>(t->width), static_cast<float>(t->height)};
            UiGeometry::Quad(r, 0, 0, 1, 1, cmd.color, 0, vertices_);
            texture = t->id;
        }
        const size_t count = vertices_.size() - first;
        if (count == 0) continue;
        // A clip without positive width means the command is not clipped.
        const bool clip = cmd.clip.width > 0;
        // Only the last range may grow. Its vertices sit directly before the new ones, and joining
        // an older range would change the blending order. Two neighbouring quads with the same
        // texture and clip become one range of 12 vertices.
        if (!draws_.empty() && draws_.back().texture == texture && draws_.back().clipping == clip &&
            (!clip || SameClip(draws_.back().clip, cmd.clip))) {
            draws_.back().count += count;
        } else {
            draws_.push_back({first, count, texture, clip, cmd.clip});
        }
    }
    if (draws_.empty()) return;

    program_.Use();
    program_.Set("uScreen", Vector2(screenW, screenH));
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(UiVertex);
    // At least doubling the size keeps the buffer from growing by a little in frame after frame.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Allocating without data first lets the driver supply fresh storage while the GPU may still
    // be reading the previous frame's vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over an opaque pixel gives 0.5
    // + 1 * 0.5 = 1, so the target stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const DrawRange& d : draws_) {
        if (d.clipping) {
            glEnable(GL_SCISSOR_TEST);
            // Scissor boxes count from the bottom-left in drawable pixels.
            const int x0 = static_cast<int>(std::floor(d.clip.x * sx));
            const int x1 = static_cast<int>(std::ceil((d.clip.x + d.clip.width) * sx));
            const int y0 =
                static_cast<int>(std::floor(static_cast<float>(height) - (d.clip.y + d.clip.height) * sy));
            const int y1 = static_cast<int>(std::ceil(static_cast<float>(height) - d.clip.y * sy));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, d.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
        stats.drawCalls += 1;
        stats.triangles += static_cast<int>(d.count / 3);
    }
    // A scissor box left on would also limit later clears and draws.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace engine
