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

const char* kVertexShader = R"(#version 330 core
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
out vec4 vColor;
out vec3 vEmissive;
out vec2 vUv;
out vec3 vWorld;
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
    vWorld = world.xyz;
    vFog = iNormal0.w;
    gl_Position = uViewProjection * world;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec3 vEmissive;
in vec2 vUv;
in vec3 vWorld;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;
float FogFactor(float d) {
    if (uFogMode == 0) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    if (uFogMode == 1) return exp(-uFogParams.z * d);
    if (uFogMode == 2) { float x = uFogParams.z * d; return exp(-x * x); }
    return 1.0;
}
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    c.rgb += vEmissive;
    float f = mix(1.0, FogFactor(length(vWorld - uCameraPosition)), vFog);
    c.rgb = mix(uFogColor, c.rgb, f);
    fragColor = c;
}
)";

constexpr GLuint kFirstInstanceAttribute = 4;

}  // namespace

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

struct MeshPass::Batch {
    GpuMesh* mesh = nullptr;
    std::string texture;
    std::vector<Instance> instances;
};

struct MeshPass::Transparent {
    float distance;
    GpuMesh* mesh;
    const std::string* texture;
    Instance instance;
};

MeshPass::MeshPass() = default;
MeshPass::~MeshPass() = default;

void MeshPass::Init() {
    program_.Build("lit", kVertexShader, kFragmentShader);
    glGenBuffers(1, &instanceBuffer_);
    instanceCapacity_ = 0;
}

void MeshPass::Release() {
    program_.Release();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    instanceBuffer_ = 0;
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m->vao);
        glDeleteBuffers(1, &m->vbo);
        glDeleteBuffers(1, &m->ibo);
    }
    Forget();
}

void MeshPass::Forget() {
    program_.Forget();
    instanceBuffer_ = 0;
    instanceCapacity_ = 0;
    meshes_.clear();
    batches_.clear();
    batchIndex_.clear();
}

MeshPass::GpuMesh* MeshPass::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto& slot = meshes_[mesh->id()];
    if (slot && slot->revision == mesh->revision()) return slot.get();
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->ibo);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
        for (GLuint a = kFirstInstanceAttribute; a <= 12; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    } else {
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(Vertex)),
                 mesh->Vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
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
            for (auto& b : batches_)
                if (b->mesh == it->second.get()) b->mesh = nullptr;
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshPass::DrawBatch(GpuMesh& mesh, size_t firstInstance, size_t count, FrameStats& stats) {
    if (count == 0 || mesh.indexCount == 0) return;
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    const size_t base = firstInstance * sizeof(Instance);
    auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + i * 16));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(8 + i, i == 0 ? 4 : 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal) + i * 16));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emissive)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    stats.drawCalls += 1;
    stats.triangles += mesh.indexCount / 3 * static_cast<int>(count);
}

void MeshPass::Draw(const RenderView& view, TextureCache& textures, FrameStats& stats) {
    if (++frames_ % 120 == 0) CollectGarbage();
    for (auto& b : batches_) b->instances.clear();
    transparent_.clear();

    for (MeshRenderer* r : ActiveSet<MeshRenderer>::All()) {
        const auto& mesh = r->sharedMesh();
        if (!mesh || mesh->Indices().empty() || r->IsDestroyed() || !r->isActiveAndEnabled()) continue;
        if (!(view.cullingMask & (1u << r->gameObject().layer()))) continue;
        const Matrix4 model = r->MeshToWorld();
        const Vector3 centre = Vector3(model * Vector4(mesh->bounds().center(), 1));
        const float scale = std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])),
                                      glm::length(Vector3(model[2]))});
        if (!view.SphereVisible(centre, mesh->boundingRadius() * scale)) {
            ++stats.meshesCulled;
            continue;
        }
        ++stats.meshesDrawn;
        GpuMesh* gpu = Upload(mesh);
        const Material& m = r->material;
        Instance inst;
        std::memcpy(inst.model, &model[0][0], sizeof inst.model);
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        for (int c = 0; c < 3; ++c) {
            inst.normal[c * 4 + 0] = normal[c][0];
            inst.normal[c * 4 + 1] = normal[c][1];
            inst.normal[c * 4 + 2] = normal[c][2];
            inst.normal[c * 4 + 3] = 0;
        }
        inst.normal[3] = m.fog ? 1.f : 0.f;
        inst.color[0] = m.color.r, inst.color[1] = m.color.g, inst.color[2] = m.color.b, inst.color[3] = m.color.a;
        inst.emissive[0] = m.emissive.r, inst.emissive[1] = m.emissive.g, inst.emissive[2] = m.emissive.b;
        inst.emissive[3] = m.unlit ? 1.f : 0.f;
        if (m.IsTransparent()) {
            transparent_.push_back({glm::length(centre - view.cameraPosition), gpu, &m.texture, inst});
            continue;
        }
        std::string key = std::to_string(mesh->id());
        key += '|';
        key += m.texture;
        auto [it, inserted] = batchIndex_.emplace(key, batches_.size());
        if (inserted) batches_.push_back(std::make_unique<Batch>());
        Batch& batch = *batches_[it->second];
        batch.mesh = gpu;
        batch.texture = m.texture;
        batch.instances.push_back(inst);
    }

    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });

    frameInstances_.clear();
    for (auto& b : batches_) frameInstances_.insert(frameInstances_.end(), b->instances.begin(), b->instances.end());
    for (auto& t : transparent_) frameInstances_.push_back(t.instance);
    if (frameInstances_.empty()) return;

    program_.Use();
    program_.Set("uViewProjection", view.viewProjection);
    program_.Set("uLightDirection", view.lightDirection);
    program_.Set("uLightColor", view.lightColor);
    program_.Set("uAmbient", view.ambient);
    program_.Set("uCameraPosition", view.cameraPosition);
    program_.Set("uFogMode", view.settings.fog ? static_cast<int>(view.settings.fogMode) : -1);
    program_.Set("uFogColor", Vector3(view.settings.fogColor.r, view.settings.fogColor.g, view.settings.fogColor.b));
    program_.Set("uFogParams",
                 Vector3(view.settings.fogStartDistance, view.settings.fogEndDistance, view.settings.fogDensity));
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = frameInstances_.size() * sizeof(Instance);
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

    size_t offset = 0;
    for (auto& b : batches_) {
        if (b->instances.empty() || !b->mesh) {
            offset += b->instances.size();
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, textures.Sprite(b->texture).id);
        DrawBatch(*b->mesh, offset, b->instances.size(), stats);
        offset += b->instances.size();
    }

    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < transparent_.size();) {
            // Neighbours in depth order that share mesh and texture go in one call.
            size_t j = i + 1;
            while (j < transparent_.size() && transparent_[j].mesh == transparent_[i].mesh &&
                   *transparent_[j].texture == *transparent_[i].texture)
                ++j;
            glBindTexture(GL_TEXTURE_2D, textures.Sprite(*transparent_[i].texture).id);
            DrawBatch(*transparent_[i].mesh, offset + i, j - i, stats);
            i = j;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

}  // namespace engine
