#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/FrameStats.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class Mesh;
class MeshRenderer;
class TextureCache;
struct RenderView;

// Draws the enabled MeshRenderers a camera sees: frustum-culled by bounding sphere, opaque ones
// grouped by mesh and material and drawn instanced, transparent ones after them from the
// farthest to the nearest. Keeps one GPU copy per mesh until the mesh is gone. Needs a current
// GL context.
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
    void Draw(const RenderView& view, TextureCache& textures, FrameStats& stats);

private:
    struct GpuMesh;
    struct Instance;
    struct Batch;
    struct Transparent;
    GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    void DrawBatch(GpuMesh& mesh, size_t firstInstance, size_t count, FrameStats& stats);
    void CollectGarbage();
    void SetUniforms(ShaderProgram& program, const RenderView& view);

    // Untextured surfaces skip the texture fetch: most of the world is plain colour.
    ShaderProgram plain_;
    ShaderProgram textured_;
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    std::unordered_map<uint64_t, std::unique_ptr<GpuMesh>> meshes_;
    std::vector<std::unique_ptr<Batch>> batches_;
    std::unordered_map<std::string, size_t> batchIndex_;
    std::vector<Instance> frameInstances_;
    std::vector<Transparent> transparent_;
    std::vector<Batch*> drawOrder_;
    std::string batchKey_;
    int frames_ = 0;
};

}  // namespace engine
