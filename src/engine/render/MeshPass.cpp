/*
 * Draws the scene's mesh renderers with instanced OpenGL calls. Draw culls them, uploads changed
 * meshes, groups opaque instances by mesh and texture, and sorts transparent ones by distance. It
 * then packs the instances into one buffer and has DrawBatch draw ranges of it. Init must run with
 * a GL context before the first Draw, and Release needs that context too, while Forget just drops
 * the records. Batches outlive a frame and point into the mesh table, so CollectGarbage has to
 * clean up both together.
 */
#include "engine/render/MeshPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/render/ActiveSet.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderView.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// The iNormal columns form the normal matrix, with the fog flag in the w of the first, and
// iEmissive.a at 1 replaces the light by white for unlit surfaces. vFog has three meanings: 1e6
// for no fog, the visible share for linear fog, or the negated depth for the other modes. Linear
// fog from 10 to 50 at depth 20 gives (50 - 20) / 40 = 0.75.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iEmissive;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform int uFogMode;
uniform vec3 uFogParams;
out vec4 vColor;
out vec3 vEmissive;
out vec2 vUv;
out float vFog;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vec3 n = normalize(mat3(iNormal0.xyz, iNormal1, iNormal2) * aNormal);
    // Directional light is constant across a flat face, so lighting per vertex costs nothing in
    // looks and saves the per-pixel work the software rasterizer would pay for.
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 light = mix(uAmbient + uLightColor * diffuse, vec3(1.0), iEmissive.a);
    vColor = vec4(aColor.rgb * iColor.rgb * light, aColor.a * iColor.a);
    vEmissive = iEmissive.rgb;
    vUv = aUv;
    // Fog follows depth along the view axis, which is affine in position and so interpolates
    // exactly; linear fog is then affine too and only needs its clamp per pixel.
    float depth = dot(world.xyz - uCameraPosition, uCameraForward);
    if (iNormal0.w < 0.5 || uFogMode < 0) vFog = 1e6;
    else if (uFogMode == 0) vFog = (uFogParams.y - depth) / max(uFogParams.y - uFogParams.x, 1e-4);
    else vFog = -depth;
    gl_Position = uViewProjection * world;
}
)";

// Here f is the share of the surface colour that survives the fog, so the 1e6 marker clamps to 1.
// Emissive is added before the mix and fades with the rest. The exponentials can use the negated
// depth as it is: density 0.02 at depth 50 gives -1, and both formulas yield about 0.37.
const char* kFragmentShader = R"(
in vec4 vColor;
in vec3 vEmissive;
in vec2 vUv;
in float vFog;
uniform sampler2D uTexture;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
    vec4 c = vColor * texture(uTexture, vUv);
#else
    vec4 c = vColor;
#endif
    c.rgb += vEmissive;
    float f;
    if (uFogMode <= 0 || vFog > 1e5) f = clamp(vFog, 0.0, 1.0);
    else if (uFogMode == 1) f = exp(uFogParams.z * vFog);
    else { float x = uFogParams.z * vFog; f = exp(-x * x); }
    fragColor = vec4(mix(uFogColor, c.rgb, f), c.a);
}
)";

// Attributes from here to 12 advance per instance, those below per vertex. The numbers must match
// the layout locations in the vertex shader.
constexpr GLuint kFirstInstanceAttribute = 4;

}  // namespace

// The weak owner lets CollectGarbage notice that a mesh has died without keeping it alive. Nothing
// here frees the GL names on destruction, so they must be deleted before an entry is erased.
struct MeshPass::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t revision = 0;
    std::weak_ptr<const Mesh> owner;
};

// Laid out as the instance attributes read it: model matrix columns, normal matrix columns (vec3
// padded to vec4; the first padding carries the fog flag), colour, emissive with the unlit flag
// in its alpha.
struct MeshPass::Instance {
    float model[16];
    float normal[12];
    float color[4];
    float emissive[4];
};

// Kept between frames, so the vectors can reuse their storage. The mesh pointer is borrowed from
// the mesh table.
struct MeshPass::Batch {
    std::string key;
    GpuMesh* mesh = nullptr;
    std::string texture;
    std::vector<Instance> instances;
    // Distance of each instance, to draw nearest first so hidden pixels are never shaded.
    std::vector<std::pair<float, uint32_t>> order;
    float nearest = 0;
};

// The texture pointer refers to the renderer's own material string, so an entry is meant for the
// Draw call that made it.
struct MeshPass::Transparent {
    float distance;
    GpuMesh* mesh;
    const std::string* texture;
    Instance instance;
};

MeshPass::MeshPass() = default;
// Defined after the nested types because unique_ptr needs their full definitions to destroy them.
// It deletes no mesh or instance buffers on the GL side; Release does that.
MeshPass::~MeshPass() = default;

void MeshPass::Init() {
    // GLSL wants the version directive ahead of other code, so it is prepended here and the
    // TEXTURED define goes between it and the shared body.
    const std::string version = "#version 330 core\n";
    plain_.Build("lit", (version + kVertexShader).c_str(), (version + kFragmentShader).c_str());
    textured_.Build("lit textured", (version + kVertexShader).c_str(),
                    (version + "#define TEXTURED 1\n" + kFragmentShader).c_str());
    glGenBuffers(1, &instanceBuffer_);
    instanceCapacity_ = 0;
}

void MeshPass::Release() {
    plain_.Release();
    textured_.Release();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    instanceBuffer_ = 0;
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
    }
    // The GL objects are gone by now; this clears their names so that a second Release finds
    // nothing to delete.
    Forget();
}

// Deletes no mesh or instance buffers itself. While the context is alive, go through Release,
// which frees them first.
void MeshPass::Forget() {
    plain_.Forget();
    textured_.Forget();
    instanceBuffer_ = 0;
    instanceCapacity_ = 0;
    meshes_.clear();
    batches_.clear();
    batchIndex_.clear();
}

MeshPass::GpuMesh* MeshPass::Upload(const std::shared_ptr<const Mesh>& mesh) {
    // Indexing creates an empty slot for an id seen for the first time, and that null is what
    // sends the code on to create the GL objects.
    auto& slot = meshes_[mesh->id()];
    if (slot && slot->revision == mesh->revision()) return slot.get();
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        // The vertex array records this binding, so it must be bound first. Binding it again later
        // brings the index buffer back.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        // Only enabled and given their per-instance step here; DrawBatch sets their pointers,
        // which differ from call to call.
        for (GLuint a = kFirstInstanceAttribute; a <= 12; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    } else {
        glBindVertexArray(slot->vao);
        // The array buffer is not part of the vertex array's state, unlike the index buffer, so it
        // needs its own bind before the upload.
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(Vertex)),
                 mesh->Vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer bind cannot change this mesh's vertex array.
    glBindVertexArray(0);
    slot->indexCount = static_cast<GLsizei>(mesh->Indices().size());
    slot->revision = mesh->revision();
    slot->owner = mesh;
    return slot.get();
}

void MeshPass::CollectGarbage() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second->owner.expired()) {
            glDeleteVertexArrays(1, &it->second->vao);
            glDeleteBuffers(1, &it->second->vbo);
            glDeleteBuffers(1, &it->second->ibo);
            // Clears the borrowed pointers before the entry is erased. The null also marks these
            // batches for removal below.
            for (auto& b : batches_)
                if (b->mesh == it->second.get()) b->mesh = nullptr;
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Batches of meshes that are gone would otherwise pile up across scene changes.
    std::erase_if(batches_, [](const std::unique_ptr<Batch>& b) { return b->mesh == nullptr; });
    // Removing batches shifts the positions of the later ones, so the lookup from key to position
    // is rebuilt from scratch.
    batchIndex_.clear();
    for (size_t i = 0; i < batches_.size(); ++i) batchIndex_[batches_[i]->key] = i;
}

void MeshPass::DrawBatch(GpuMesh& mesh, size_t firstInstance, size_t count, FrameStats& stats) {
    if (count == 0 || mesh.indexCount == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    // The 3.3 core profile has no draw call with a base instance, so the start goes into the
    // attribute pointers. An Instance is 36 floats or 144 bytes, so firstInstance 3 begins at byte
    // 432.
    const size_t base = firstInstance * sizeof(Instance);
    auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + i * 16));
    // Columns are 16 bytes apart although the shader reads three floats from the last two; the
    // first reads four to get the fog flag.
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(8 + i, i == 0 ? 4 : 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normal) + i * 16));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emissive)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    stats.drawCalls += 1;
    stats.triangles += mesh.indexCount / 3 * static_cast<int>(count);
}

void MeshPass::SetUniforms(ShaderProgram& p, const RenderView& view) {
    p.Use();
    p.Set("uViewProjection", view.viewProjection);
    p.Set("uLightDirection", view.lightDirection);
    p.Set("uLightColor", view.lightColor);
    p.Set("uAmbient", view.ambient);
    p.Set("uCameraPosition", view.cameraPosition);
    p.Set("uCameraForward", view.cameraForward);
    // A mode of -1 turns fog off: the vertex shader then writes its no-fog marker.
    p.Set("uFogMode", view.settings.fog ? static_cast<int>(view.settings.fogMode) : -1);
    p.Set("uFogColor", Vector3(view.settings.fogColor.r, view.settings.fogColor.g, view.settings.fogColor.b));
    p.Set("uFogParams",
          Vector3(view.settings.fogStartDistance, view.settings.fogEndDistance, view.settings.fogDensity));
    p.Set("uTexture", 0);
}

void MeshPass::Draw(const RenderView& view, TextureCache& textures, FrameStats& stats) {
    // Runs before this frame collects any mesh pointers, so none of them can be freed while in
    // use. Doing it on each 120th call spares the other frames the scan.
    if (++frames_ % 120 == 0) CollectGarbage();
    for (auto& b : batches_) {
        b->instances.clear();
        b->order.clear();
    }
    transparent_.clear();

    for (MeshRenderer* r : ActiveSet<MeshRenderer>::All()) {
        const auto& mesh = r->sharedMesh();
        if (!mesh || mesh->Indices().empty() || r->IsDestroyed() || !r->isActiveAndEnabled()) continue;
        // Each layer is one bit of the mask: layer 3 is tested against the value 8.
        if (!(view.cullingMask & (1u << r->gameObject().layer()))) continue;
        const Matrix4 model = r->MeshToWorld();
        const Vector3 centre = Vector3(model * Vector4(mesh->bounds().center(), 1));
        // The columns' lengths are the scale along each axis. Taking the largest keeps the sphere
        // big enough under uneven scale: scale (1,3,2) turns radius 0.5 into 1.5.
        const float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        const float radius = mesh->boundingRadius() * scale;
        if (!view.SphereVisible(centre, radius)) {
            ++stats.meshesCulled;
            continue;
        }
        ++stats.meshesDrawn;
        // Comes after the culling test, so a mesh is not uploaded before it is first in view.
        GpuMesh* gpu = Upload(mesh);
        const Material& m = r->material;
        Instance inst;
        // glm stores matrices column by column, which is the order iModel0 to iModel3 expect.
        std::memcpy(inst.model, &model[0][0], sizeof inst.model);
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        for (int c = 0; c < 3; ++c) {
            inst.normal[c * 4 + 0] = normal[c][0];
            inst.normal[c * 4 + 1] = normal[c][1];
            inst.normal[c * 4 + 2] = normal[c][2];
            inst.normal[c * 4 + 3] = 0;
        }
        // Must follow the loop, which sets this padding slot to 0.
        inst.normal[3] = m.fog ? 1.f : 0.f;
        inst.color[0] = m.color.r, inst.color[1] = m.color.g, inst.color[2] = m.color.b,
        inst.color[3] = m.color.a;
        inst.emissive[0] = m.emissive.r, inst.emissive[1] = m.emissive.g, inst.emissive[2] = m.emissive.b;
        inst.emissive[3] = m.unlit ? 1.f : 0.f;
        const float distance = glm::length(centre - view.cameraPosition);
        // Transparent instances skip the batches because they need one common order by distance
        // across meshes.
        if (m.IsTransparent()) {
            transparent_.push_back({distance, gpu, &m.texture, inst});
            continue;
        }
        batchKey_ = std::to_string(mesh->id());
        batchKey_ += '|';
        batchKey_ += m.texture;
        // A new key is given the position that the push_back below fills; a known key keeps its
        // old one.
        auto [it, inserted] = batchIndex_.emplace(batchKey_, batches_.size());
        if (inserted) {
            batches_.push_back(std::make_unique<Batch>());
            batches_.back()->key = batchKey_;
        }
        Batch& batch = *batches_[it->second];
        batch.mesh = gpu;
        batch.texture = m.texture;
        // Big things (the ground) count from their near side, so they rarely go first.
        batch.order.emplace_back(std::max(0.f, distance - radius * 0.5f),
                                 static_cast<uint32_t>(batch.instances.size()));
        // Has to come after the entry in order, which took the size before this push as the
        // instance's index.
        batch.instances.push_back(inst);
    }

    // Nearest first, across and within batches: the rasterizer skips pixels already covered.
    drawOrder_.clear();
    for (auto& b : batches_) {
        // Batches from earlier frames stay in the list while their mesh lives, even if nothing
        // uses them now.
        if (b->instances.empty() || !b->mesh) continue;
        std::sort(b->order.begin(), b->order.end());
        b->nearest = b->order.front().first;
        drawOrder_.push_back(b.get());
    }
    std::sort(drawOrder_.begin(), drawOrder_.end(),
              [](const Batch* a, const Batch* b) { return a->nearest < b->nearest; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });

    // Opaque batches go first in draw order, then the transparent instances. The offsets used for
    // drawing below rely on exactly this layout.
    frameInstances_.clear();
    for (Batch* b : drawOrder_)
        for (auto& [d, index] : b->order) frameInstances_.push_back(b->instances[index]);
    for (auto& t : transparent_) frameInstances_.push_back(t.instance);
    if (frameInstances_.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = frameInstances_.size() * sizeof(Instance);
    // Grows at least twofold to keep reallocation at new sizes rare: with 1000 bytes held, a need
    // for 1100 makes it 2000.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Fresh storage each frame (orphaning) so the driver never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frameInstances_.data());

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);

    ShaderProgram* current = nullptr;
    // Uniforms are set again only when the program changes, so neighbouring batches of the same
    // kind share them. The texture is bound on each call that has one.
    auto use = [&](const std::string& texture) {
        ShaderProgram* wanted = texture.empty() ? &plain_ : &textured_;
        if (wanted != current) {
            current = wanted;
            SetUniforms(*current, view);
        }
        if (!texture.empty()) glBindTexture(GL_TEXTURE_2D, textures.Sprite(texture).id);
    };

    size_t offset = 0;
    for (Batch* b : drawOrder_) {
        use(b->texture);
        DrawBatch(*b->mesh, offset, b->instances.size(), stats);
        // Advances by the same count that was packed for this batch. After the loop it is the
        // index of the first transparent instance.
        offset += b->instances.size();
    }

    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against the opaque depth but do not write their
        // own, so they cannot hide one another.
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < transparent_.size();) {
            // Neighbours in depth order that share mesh and texture go in one call.
            size_t j = i + 1;
            // Only direct neighbours may join, or the blending order would break: meshes A A B A
            // take three calls.
            while (j < transparent_.size() && transparent_[j].mesh == transparent_[i].mesh &&
                   *transparent_[j].texture == *transparent_[i].texture)
                ++j;
            use(*transparent_[i].texture);
            DrawBatch(*transparent_[i].mesh, offset + i, j - i, stats);
            i = j;
        }
        // Must be switched back on, as the mask also applies to clearing the depth buffer.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

}  // namespace engine
