#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SurfaceTextures.h"

namespace engine {

class Mesh;
class MeshRenderer;
class TextureCache;
struct RenderView;

// Draws the enabled MeshRenderers a camera sees: frustum-culled by bounding sphere, opaque ones
// grouped by mesh and material and drawn instanced, then the sky, then transparent ones from the
// farthest to the nearest. Surfaces are lit per pixel: the sun with its shadow map (drawn once a
// frame, by the first world camera, over a square around it), ambient from sky and ground, a
// few point lights, surface textures with normal maps, and tone mapping; or, for slow machines,
// lit per corner with only the albedo, the shadow and the lamps per pixel. Each instance carries
// the lamps within its reach, so a pixel adds up only those. Keeps one GPU copy per mesh until the
// mesh is gone. Needs a current GL context.
class MeshPass {
public:
    MeshPass();
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void Init();
    void Release();
    // Drops GL names without deleting them (their context is gone).
    void Forget();
    void BeginFrame(const RenderQuality& quality);
    // The sun's shadow maps for the frame, around the camera of `view`; called before any camera
    // clears the view, so the software rasterizer never has to break off a frame for them.
    void DrawShadows(const RenderView& view, FrameStats& stats);
    // `sky`: the camera shows the sky where nothing is drawn.
    void Draw(const RenderView& view, TextureCache& textures, FrameStats& stats, bool sky = false);

private:
    struct GpuMesh;
    struct Instance;
    struct Batch;
    struct Transparent;
    GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    void DrawBatch(GpuMesh& mesh, size_t firstInstance, size_t count, FrameStats& stats, bool shadow = false);
    bool PlanShadow(const RenderView& view);
    bool ShadowBoxHolds(const Vector3& centre, float radius) const;
    struct ShadowTarget {
        unsigned fbo = 0;
        unsigned texture = 0;
        int size = 0;
        bool Make(int wanted);
        void Release();
        void Forget();
    };
    void DrawShadowMap(ShadowTarget& target, size_t offset, size_t count, FrameStats& stats, bool clear);
    void DrawSky(const RenderView& view);
    void ReleaseShadowMap();
    void CollectGarbage();
    void SetUniforms(ShaderProgram& program, const RenderView& view);

    // Untextured surfaces skip the texture fetch: most of the world is plain colour.
    ShaderProgram plain_;
    ShaderProgram textured_;
    // The same lit per corner, for slow machines (RenderQuality::pixelLighting off).
    ShaderProgram fastPlain_;
    ShaderProgram fastTextured_;
    ShaderProgram depth_;
    ShaderProgram sky_;
    unsigned skyVao_ = 0;
    SurfaceArrays surfaces_;
    bool surfacesBound_ = false;
    RenderQuality quality_;
    // The map's still shadows (kept between frames) and those of everything else (each frame).
    ShadowTarget still_;
    ShadowTarget moving_;
    uint64_t stillKey_ = 0;
    bool movingShadows_ = false;
    size_t shadowBase_ = 0;
    int shadowMode_ = 0;
    float shadowRadius_ = 40;
    Matrix4 shadowViewProjection_{1.f};
    Matrix4 shadowMatrix_{1.f};
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::unordered_map<std::string, size_t> batchIndex_;
    std::vector<Instance> frameInstances_;
    std::vector<Transparent> transparent_;
    std::vector<std::pair<GpuMesh*, Instance>> shadowCasters_;
    std::vector<std::pair<GpuMesh*, Instance>> movingCasters_;
    std::vector<Batch*> drawOrder_;
    std::string batchKey_;
    int frames_ = 0;
};

}  // namespace engine
