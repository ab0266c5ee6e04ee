#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameStats.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class SpriteLibrary;
class TextureCache;
struct RenderView;

// Sprite names of the built-in soft dot (particles), dark mark (decals) and soft strip (lines).
inline constexpr const char* kParticleSprite = "engine/particle";
inline constexpr const char* kDecalSprite = "engine/decal";
inline constexpr const char* kLineSprite = "engine/line";

// Draws textured world-space quads after the meshes: decals on surfaces first, then alpha-
// blended particles and lines from the farthest to the nearest, then additive ones. Quads are
// rebuilt on the CPU every frame and batched by texture and blending. Needs a current GL context.
class BillboardPass {
public:
    BillboardPass();
    ~BillboardPass();
    BillboardPass(const BillboardPass&) = delete;
    BillboardPass& operator=(const BillboardPass&) = delete;

    // Registers the built-in sprites (no GL needed).
    static void RegisterBuiltinSprites(SpriteLibrary& sprites);

    void Init();
    void Release();
    void Forget();
    void Draw(const RenderView& view, TextureCache& textures, FrameStats& stats);

private:
    struct Quad;
    struct QuadVertex;
    void AddQuad(const Vector3 corners[4], const Color colors[4], unsigned texture, int order,
                 float distance);
    void Flush(size_t begin, size_t end, FrameStats& stats);

    ShaderProgram program_;
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<Quad> quads_;
    std::vector<QuadVertex> vertices_;
};

}  // namespace engine
