/*
 * Draws the scene's meshes, the sun's shadow maps and the sky with OpenGL, using instanced calls
 * for the meshes. Init needs a current context and comes first; BeginFrame then takes the quality,
 * DrawShadows prepares a view's shadow maps, and Draw renders the view with the shadow mode and
 * matrix left behind. Both drawing methods walk the active MeshRenderers, get GPU copies through
 * Upload, and pack Instance records into the one buffer that DrawBatch reads. Batches hold raw
 * pointers into the mesh cache, so CollectGarbage and Forget clean up both together.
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

// Init puts the version line and the defines in front of this text. Locations 0 to 3 and 13 are
// per vertex and 4 to 12 per instance; they must match Upload and DrawBatch. A vFog of 1e6 marks
// fog as off. Otherwise it holds the linear factor, or the negated depth for the exponential
// modes: with fog from 20 to 100, depth 60 gives (100 - 60) / 80 = 0.5.
const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 13) in float aSurface;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iNormal0;
layout(location = 9) in vec4 iNormal1;
layout(location = 10) in vec4 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iEmissive;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform int uFogMode;
uniform vec3 uFogParams;
#ifdef VERTEX_LIT
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundLight;
uniform float uTileScale[16];
out vec3 vAmbient;
out vec3 vSunlight;
out vec2 vSurfaceUv;
#endif
out vec4 vColor;
out vec3 vEmissive;
out vec2 vUv;
out float vFog;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vTexPos;
out vec3 vShadow;
flat out float vSurface;
flat out float vUnlit;
flat out int vLightCount;
flat out int vLightList;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vNormal = normalize(mat3(iNormal0.xyz, iNormal1.xyz, iNormal2.xyz) * aNormal);
    vColor = aColor * iColor;
    vEmissive = iEmissive.rgb;
    // The unlit flag in bit 0, the number of lamps that reach the instance above it; their
    // indices three bits each.
    int flags = int(iEmissive.a + 0.5);
    vUnlit = float(flags & 1);
    vLightCount = flags >> 1;
    vLightList = int(iNormal2.w + 0.5);
    vUv = aUv;
    vWorld = world.xyz;
    // Surfaces follow the mesh (a soldier's camouflage moves with him) at world scale.
    vTexPos = mat3(model) * aPosition;
    vSurface = aSurface > 0.5 ? aSurface : iNormal1.w;
    vShadow = (uShadowMatrix * world).xyz;
    // Fog follows depth along the view axis, which is affine in position and so interpolates
    // exactly; linear fog is then affine too and only needs its clamp per pixel.
    float depth = dot(world.xyz - uCameraPosition, uCameraForward);
    if (iNormal0.w < 0.5 || uFogMode < 0) vFog = 1e6;
    else if (uFogMode == 0) vFog = (uFogParams.y - depth) / max(uFogParams.y - uFogParams.x, 1e-4);
    else vFog = -depth;
#ifdef VERTEX_LIT
    // Box faces are flat: sun and sky light per corner equal them per pixel (without normal maps).
    vAmbient = mix(uGroundLight, uAmbient, vNormal.y * 0.5 + 0.5);
    vSunlight = uLightColor * max(dot(vNormal, -uLightDirection), 0.0);
    vec3 a = abs(vNormal);
    bool up = a.y >= a.x && a.y >= a.z;
    bool side = !up && a.x >= a.z;
    int layer = int(vSurface + 0.5) - 1;
    vSurfaceUv = (up ? vTexPos.xz : side ? vTexPos.zy : vTexPos.xy) * (layer >= 0 ? uTileScale[layer] : 1.0);
    if (vFog < 1e5) {
        if (uFogMode == 1) vFog = exp(uFogParams.z * vFog);
        else if (uFogMode == 2) { float x = uFogParams.z * vFog; vFog = exp(-x * x); }
    }
#endif
    gl_Position = uViewProjection * world;
}
)";

// Compiled four ways, with and without TEXTURED and VERTEX_LIT. Surface numbers are one above
// their array layer, so 0 becomes layer -1 and skips the surface texture. Points outside the
// shadow map count as sunlit. ToneMap leaves values up to 0.7 alone and bends the rest towards 1:
// an input of 1.0 gives 0.7 + 0.3 * (1 - exp(-1)), about 0.89.
const char* kFragmentShader = R"(
in vec4 vColor;
in vec3 vEmissive;
in vec2 vUv;
in float vFog;
in vec3 vWorld;
in vec3 vNormal;
in vec3 vTexPos;
in vec3 vShadow;
flat in float vSurface;
flat in float vUnlit;
flat in int vLightCount;
flat in int vLightList;
#ifdef VERTEX_LIT
in vec3 vAmbient;
in vec3 vSunlight;
in vec2 vSurfaceUv;
#endif
uniform sampler2D uTexture;
uniform sampler2DArray uAlbedo;
uniform sampler2DArray uNormals;
uniform sampler2DShadow uShadowMap;
uniform sampler2DShadow uMovingShadowMap;
uniform int uMovingShadows;
uniform int uSurfaces;
uniform int uNormalMaps;
uniform float uTileScale[16];
uniform int uShadowMode;
uniform vec2 uShadowTexel;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uGroundLight;
uniform float uExposure;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointInvRange2[8];
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;

// The map's own shadows (kept while the camera stays near) and those of what moves (drawn each
// frame, coarser), whichever is darker.
float Sunlit(vec3 p) {
    if (uShadowMode == 0 || p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Hardware comparison with linear filtering: every tap is already a 2x2 filter. Low shadows
    // keep both kinds in one map: one tap.
    if (uShadowMode == 1) return texture(uShadowMap, p);
    vec2 o = uShadowTexel * 0.7;
    float still = 0.25 * (texture(uShadowMap, p + vec3(-o.x, -o.y, 0.0)) + texture(uShadowMap, p + vec3(o.x, -o.y, 0.0)) +
                          texture(uShadowMap, p + vec3(-o.x, o.y, 0.0)) + texture(uShadowMap, p + vec3(o.x, o.y, 0.0)));
    return uMovingShadows != 0 ? min(still, texture(uMovingShadowMap, p)) : still;
}

// Identity up to the knee, then a soft roll-off to white: lamps and sun on pale walls keep detail.
vec3 ToneMap(vec3 c) {
    const float knee = 0.7;
    vec3 over = max(c - knee, 0.0);
    return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}

// Lamps that reach this instance (the rest add nothing), at world point p with normal n.
vec3 Lamps(vec3 p, vec3 n) {
    vec3 light = vec3(0.0);
    for (int k = 0; k < vLightCount; ++k) {
        int i = (vLightList >> (3 * k)) & 7;
        vec3 d = uPointPosition[i] - p;
        float r2 = dot(d, d);
        float fade = max(1.0 - r2 * uPointInvRange2[i], 0.0);
        light += uPointColor[i] * (fade * fade * max(dot(n, d * inversesqrt(r2 + 1e-4)), 0.0));
    }
    return light;
}

#ifdef VERTEX_LIT
// The tier for slow machines: sun and sky light come per corner, only the albedo texture, the
// lamps that reach the instance and one shadow tap are per pixel; fog comes as a factor.
void main() {
#ifdef TEXTURED
    vec4 base = vColor * texture(uTexture, vUv);
#else
    vec4 base = vColor;
#endif
    int layer = int(vSurface + 0.5) - 1;
    if (layer >= 0 && uSurfaces != 0) base.rgb *= texture(uAlbedo, vec3(vSurfaceUv, float(layer))).rgb * 1.25;
    vec3 c;
    if (vUnlit > 0.5) {
        c = base.rgb + vEmissive;
    } else {
        vec3 light = vAmbient;
        if (uShadowMode != 0) light += vSunlight * Sunlit(vShadow);
        else light += vSunlight;
        if (vLightCount > 0) light += Lamps(vWorld, normalize(vNormal));
        c = (base.rgb * light + vEmissive) * uExposure;
        // ToneMap's knee with 1 - 1 / (1 + x + x^2 / 2) for 1 - exp(-x): close, and no exp.
        const float knee = 0.7;
        vec3 x = max(c - knee, 0.0) * (1.0 / (1.0 - knee));
        c = min(c, vec3(knee)) + (1.0 - knee) * (1.0 - 1.0 / (1.0 + x + 0.5 * x * x));
    }
    fragColor = vec4(mix(uFogColor, c, clamp(vFog, 0.0, 1.0)), base.a);
}
#else
void main() {
#ifdef TEXTURED
    vec4 base = vColor * texture(uTexture, vUv);
#else
    vec4 base = vColor;
#endif
    vec3 n = normalize(vNormal);
    int layer = int(vSurface + 0.5) - 1;
    if (layer >= 0 && uSurfaces != 0) {
        // Box projection along the face's main axis: the maps are made of boxes.
        vec3 a = abs(n);
        bool up = a.y >= a.x && a.y >= a.z;
        bool side = !up && a.x >= a.z;
        vec2 uv = up ? vTexPos.xz : side ? vTexPos.zy : vTexPos.xy;
        vec3 tc = vec3(uv * uTileScale[layer], float(layer));
        base.rgb *= texture(uAlbedo, tc).rgb * 1.25;
        if (uNormalMaps != 0) {
            vec3 t = up ? vec3(1.0, 0.0, 0.0) : side ? vec3(0.0, 0.0, 1.0) : vec3(1.0, 0.0, 0.0);
            vec3 b = up ? vec3(0.0, 0.0, 1.0) : vec3(0.0, 1.0, 0.0);
            vec3 tn = texture(uNormals, tc).xyz * 2.0 - 1.0;
            n = normalize(t * tn.x + b * tn.y + n * tn.z);
        }
    }
    vec3 c;
    if (vUnlit > 0.5) {
        // Unlit colours (markers, lamps, glass glow) are shown as given.
        c = base.rgb + vEmissive;
    } else {
        vec3 light = mix(uGroundLight, uAmbient, n.y * 0.5 + 0.5);
        float sun = max(dot(n, -uLightDirection), 0.0);
        if (sun > 0.0) sun *= Sunlit(vShadow);
        light += uLightColor * sun;
        if (vLightCount > 0) light += Lamps(vWorld, n);
        c = ToneMap((base.rgb * light + vEmissive) * uExposure);
    }
    float f;
    if (uFogMode <= 0 || vFog > 1e5) f = clamp(vFog, 0.0, 1.0);
    else if (uFogMode == 1) f = exp(uFogParams.z * vFog);
    else { float x = uFogParams.z * vFog; f = exp(-x * x); }
    fragColor = vec4(mix(uFogColor, c, f), base.a);
}
#endif
)";

// Reads only the position and the model matrix, at the same locations as the lit shader, so the
// shadow pass can use the same vertex arrays and instance buffer.
const char* kDepthVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// Nothing to output: the shadow targets have no colour attachment, and depth is written without
// the shader's help.
const char* kDepthFragmentShader = R"(
void main() {}
)";

// A triangle over the whole view at the far plane: only pixels nothing covered are shaded.
// The view ray runs from the near to the far plane; both planes map affinely to the screen, so
// the ray is worked out per corner and only normalized per pixel.
const char* kSkyVertexShader = R"(
uniform mat4 uInverseViewProjection;
out vec3 vRay;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vec4 far = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vec4 near = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vRay = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root makes the sky leave the horizon colour quickly: at dir.y = 0.25 the mix is
// already half zenith. Below the horizon the colour darkens to 0.75 of its value straight down.
// The high power draws the sun's disc and the low one its halo; the result is capped at 1 because
// no tone mapping follows.
const char* kSkyFragmentShader = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vRay);
    float up = max(dir.y, 0.0);
    vec3 c = mix(uHorizon, uZenith, sqrt(up));
    if (dir.y < 0.0) c = uHorizon * (1.0 + dir.y * 0.25);
    float s = max(dot(dir, -uSunDirection), 0.0);
    c += uSunColor * (pow(s, 600.0) * 2.0 + pow(s, 12.0) * 0.18);
    fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

// Upload enables the per-instance attributes from here up to 12; DrawBatch points them at the
// data.
constexpr GLuint kFirstInstanceAttribute = 4;

}  // namespace

// The GL copy of one Mesh. The weak owner doesn't keep the mesh alive, which is how CollectGarbage
// notices that it is gone. Destroying this struct frees no GL objects, so whoever drops an entry
// has to delete the names first, unless the context itself is lost.
struct MeshPass::GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t revision = 0;
    std::weak_ptr<const Mesh> owner;
};

// Laid out as the instance attributes read it: model matrix columns, normal matrix columns (vec3
// padded to vec4; the first padding carries the fog flag, the second the surface), colour,
// emissive with the unlit flag in its alpha.
struct MeshPass::Instance {
    // 36 floats, 144 bytes per instance, without gaps. Changing a member means changing the
    // offsets in DrawBatch and the shader inputs with it.
    float model[16];
    float normal[12];
    float color[4];
    float emissive[4];
};

// Opaque instances that share mesh and texture. Batches outlive the Draw call so that their
// vectors keep their capacity; a null mesh marks one for removal in CollectGarbage.
struct MeshPass::Batch {
    std::string key;
    GpuMesh* mesh = nullptr;
    std::string texture;
    std::vector<Instance> instances;
    // Distance of each instance, to draw nearest first so hidden pixels are never shaded.
    std::vector<std::pair<float, uint32_t>> order;
    // Smallest distance in `order`, by which whole batches are sorted.
    float nearest = 0;
};

struct MeshPass::Transparent {
    float distance;
    GpuMesh* mesh;
    // Points into the renderer's material, so it may only be followed during the Draw call that
    // stored it.
    const std::string* texture;
    Instance instance;
};

// The constructor and destructor are defined here, where the nested structs are complete; the
// smart pointers to them could not be destroyed otherwise.
MeshPass::MeshPass() = default;
MeshPass::~MeshPass() = default;

void MeshPass::Init() {
    // GLSL wants the version directive ahead of the other code, so the defines go between it and
    // the shader text.
    const std::string version = "#version 330 core\n";
    plain_.Build("lit", (version + kVertexShader).c_str(), (version + kFragmentShader).c_str());
    textured_.Build("lit textured", (version + kVertexShader).c_str(),
                    (version + "#define TEXTURED 1\n" + kFragmentShader).c_str());
    const std::string fast = version + "#define VERTEX_LIT 1\n";
    fastPlain_.Build("vertex lit", (fast + kVertexShader).c_str(), (fast + kFragmentShader).c_str());
    fastTextured_.Build("vertex lit textured", (fast + kVertexShader).c_str(),
                        (fast + "#define TEXTURED 1\n" + kFragmentShader).c_str());
    depth_.Build("shadow depth", (version + kDepthVertexShader).c_str(),
                 (version + kDepthFragmentShader).c_str());
    sky_.Build("sky", (version + kSkyVertexShader).c_str(), (version + kSkyFragmentShader).c_str());
    // Stays without attributes: the sky shader makes its corners from gl_VertexID, but a core
    // profile still demands a bound vertex array for drawing.
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &instanceBuffer_);
    instanceCapacity_ = 0;
}

bool MeshPass::ShadowTarget::Make(int wanted) {
    // An existing target of the right size keeps its content. Any other size starts from nothing,
    // and `size` is set only once the framebuffer is complete, so a failed target reports 0.
    if (size == wanted && fbo) return true;
    Release();
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, wanted, wanted, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling through sampler2DShadow needs comparison mode; with linear filtering the lookup
    // then returns a blend of four comparisons instead of a blended depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    // There is no colour attachment, so colour drawing and reading are turned off for this
    // framebuffer.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    size = wanted;
    return true;
}

void MeshPass::ShadowTarget::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (texture) glDeleteTextures(1, &texture);
    Forget();
}

// Drops the names without any GL call, which also works when the context that owned them is gone.
// Release deletes the objects first and then ends here.
void MeshPass::ShadowTarget::Forget() {
    fbo = texture = 0;
    size = 0;
}

void MeshPass::ReleaseShadowMap() {
    still_.Release();
    moving_.Release();
    // The key describes what the still map contains; resetting it makes DrawShadows fill a newly
    // made map instead of relying on the old key.
    stillKey_ = 0;
}

// Needs the context that owns the objects. Forget runs last because the loop above it still needs
// the names in the mesh cache.
void MeshPass::Release() {
    plain_.Release();
    textured_.Release();
    fastPlain_.Release();
    fastTextured_.Release();
    depth_.Release();
    sky_.Release();
    surfaces_.Release();
    ReleaseShadowMap();
    // Zeroed later by Forget, so a second Release finds nothing left to delete.
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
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
    plain_.Forget();
    textured_.Forget();
    fastPlain_.Forget();
    fastTextured_.Forget();
    depth_.Forget();
    sky_.Forget();
    surfaces_.Forget();
    still_.Forget();
    moving_.Forget();
    stillKey_ = 0;
    skyVao_ = 0;
    instanceBuffer_ = 0;
    instanceCapacity_ = 0;
    meshes_.clear();
    // Batches point at entries of the mesh cache, so they can't survive its clearing. Init has to
    // run again before the next drawing.
    batches_.clear();
    batchIndex_.clear();
}

// Returns the GPU copy of a mesh, creating it on first sight and refilling it when the revision
// differs. The pointer stays good while other meshes are added, because the cache stores entries
// through unique_ptr; it ends with CollectGarbage or Forget.
MeshPass::GpuMesh* MeshPass::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto& slot = meshes_[mesh->id()];
    if (slot && slot->revision == mesh->revision()) return slot.get();
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->vao);
        glGenBuffers(1, &slot->vbo);
        glGenBuffers(1, &slot->ibo);
        // The vertex array has to be bound first, since it records the index buffer binding and
        // the attribute layout set below.
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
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
        glEnableVertexAttribArray(13);
        glVertexAttribPointer(13, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, surface)));
        // Only enabled and set to advance once per instance here. Their pointers depend on where a
        // batch starts in the instance buffer, so DrawBatch sets them for each draw.
        for (GLuint a = kFirstInstanceAttribute; a <= 12; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    } else {
        // Binding the vertex array brings back its index buffer, but the array buffer binding
        // isn't part of that state and has to be set by hand.
        glBindVertexArray(slot->vao);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vbo);
    }
    // Allocates the storage anew, so a revision may have more or fewer vertices than the last one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(Vertex)),
                 mesh->Vertices().data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding can't change this mesh's vertex array.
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
            // Must happen before the erase below destroys the entry, or the batches would keep a
            // dangling pointer. The null also marks them for removal.
            for (auto& b : batches_)
                if (b->mesh == it->second.get()) b->mesh = nullptr;
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Batches of meshes that are gone would otherwise pile up across scene changes.
    std::erase_if(batches_, [](const std::unique_ptr<Batch>& b) { return b->mesh == nullptr; });
    // Removing batches shifts the positions of those behind them, so the index from key to
    // position is rebuilt from scratch.
    batchIndex_.clear();
    for (size_t i = 0; i < batches_.size(); ++i) batchIndex_[batches_[i]->key] = i;
}

// Draws `count` consecutive instances from the instance buffer. OpenGL 3.3 has no draw call that
// takes a first instance, so the start is put into the attribute pointers instead: firstInstance
// 10 moves them by 10 * 144 = 1440 bytes.
void MeshPass::DrawBatch(GpuMesh& mesh, size_t firstInstance, size_t count, FrameStats& stats, bool shadow) {
    if (count == 0 || mesh.indexCount == 0) return;
    glBindVertexArray(mesh.vao);
    // glVertexAttribPointer remembers the array buffer bound at the time of the call, so this has
    // to come before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    const size_t base = firstInstance * sizeof(Instance);
    auto at = [&](size_t offset) { return reinterpret_cast<void*>(base + offset); };
    // A matrix attribute takes up four locations, one per column of 16 bytes.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + i * 16));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(8 + i, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, normal) + i * 16));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, color)));
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, emissive)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    // Shadow draws go into their own counter and add no triangles.
    if (shadow) {
        stats.shadowDrawCalls += 1;
        return;
    }
    stats.drawCalls += 1;
    stats.triangles += mesh.indexCount / 3 * static_cast<int>(count);
}

// Sends a view's whole state to one program. Uniform values belong to the program, so this is
// needed again after each switch; the texture unit numbers have to agree with the bindings made in
// Draw.
void MeshPass::SetUniforms(ShaderProgram& p, const RenderView& view) {
    p.Use();
    p.Set("uViewProjection", view.viewProjection);
    p.Set("uShadowMatrix", shadowMatrix_);
    p.Set("uShadowMode", shadowMode_);
    // Size of one shadow texel in map coordinates, by which the four taps are spread. Without a
    // map it is 0 instead of a division by zero.
    p.Set("uShadowTexel", Vector2(still_.size ? 1.f / static_cast<float>(still_.size) : 0.f));
    p.Set("uMovingShadows", movingShadows_ ? 1 : 0);
    p.Set("uMovingShadowMap", 4);
    p.Set("uLightDirection", view.lightDirection);
    p.Set("uLightColor", view.lightColor);
    p.Set("uAmbient", view.ambient);
    p.Set("uGroundLight", view.groundLight);
    p.Set("uExposure", view.settings.exposure);
    p.Set("uCameraPosition", view.cameraPosition);
    p.Set("uCameraForward", view.cameraForward);
    // -1 tells the shaders that fog is off; other values are the fog mode itself.
    p.Set("uFogMode", view.settings.fog ? static_cast<int>(view.settings.fogMode) : -1);
    p.Set("uFogColor", Vector3(view.settings.fogColor.r, view.settings.fogColor.g, view.settings.fogColor.b));
    p.Set("uFogParams",
          Vector3(view.settings.fogStartDistance, view.settings.fogEndDistance, view.settings.fogDensity));
    p.Set("uTexture", 0);
    p.Set("uAlbedo", 1);
    p.Set("uNormals", 2);
    p.Set("uShadowMap", 3);
    p.Set("uSurfaces", surfacesBound_ ? 1 : 0);
    p.Set("uNormalMaps", surfacesBound_ && quality_.normalMaps ? 1 : 0);
    const auto& tiles = surfaces_.TileSizes();
    // The shader multiplies positions by this, so a tile size of 2 becomes 0.5 repeats per unit.
    // The uniform array has 16 entries, hence the limit.
    for (size_t i = 0; i < tiles.size() && i < 16; ++i)
        p.Set(("uTileScale[" + std::to_string(i) + "]").c_str(), 1.f / tiles[i]);
    // The view may carry at most 8 lamps: that is the length of the shader arrays and all that the
    // three-bit indices in the instance data can address.
    for (size_t i = 0; i < view.pointLights; ++i) {
        const std::string index = "[" + std::to_string(i) + "]";
        p.Set(("uPointPosition" + index).c_str(), view.pointPosition[i]);
        p.Set(("uPointColor" + index).c_str(), view.pointColor[i]);
        // Lets the shader fade from the squared distance without a root. For range 10 this is
        // 0.01; at distance 5 the fade is 1 - 25 * 0.01 = 0.75, which the shader then squares.
        p.Set(("uPointInvRange2" + index).c_str(), 1.f / (view.pointRange[i] * view.pointRange[i]));
    }
}

void MeshPass::BeginFrame(const RenderQuality& quality) {
    quality_ = quality;
    // Until DrawShadows sets a mode, Draw samples no shadow map, so nothing from an earlier frame
    // shows up.
    shadowMode_ = 0;
    movingShadows_ = false;
}

// Readies the shadow targets and works out the sun's view of the area around the camera. On false
// the mode stays 0 and surfaces are lit without shadows.
bool MeshPass::PlanShadow(const RenderView& view) {
    shadowMode_ = 0;
    if (quality_.shadows == RenderQuality::Shadows::Off || glm::length(view.lightColor) < 1e-3f) return false;
    const bool high = quality_.shadows == RenderQuality::Shadows::High;
    // Low: the moving map is the still one copied each frame with what moves drawn over it.
    if (!still_.Make(high ? 2048 : 1024) || !moving_.Make(1024)) {
        // If either target can't be made, both go, so no half-working pair is left behind.
        ReleaseShadowMap();
        return false;
    }
    // A square around the camera as far as it sees. Its centre moves in steps of an eighth of
    // it, so the map's own shadows are drawn again only after such a step (turning is free) and
    // their edges never crawl.
    const float reach = std::min(view.farClip, view.settings.fog ? view.settings.fogEndDistance : 90.f);
    // Half the side of the covered square. A reach of 90 gives 67.5, held to 55; a reach of 40
    // gives 30.
    shadowRadius_ = std::clamp(reach * 0.75f, 24.f, 55.f);
    const Vector3 l = glm::normalize(view.lightDirection);
    // With the sun almost vertical the usual up vector would be parallel to the view direction and
    // lookAt would break down, so Z takes over.
    const Vector3 up = std::abs(l.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Matrix4 rotation = glm::lookAt(Vector3(0), l, up);
    Vector3 c = Vector3(rotation * Vector4(view.cameraPosition, 1));
    const float step = shadowRadius_ / 8;
    // Rounding down keeps the steps even across zero: with step 6, 13.7 goes to 12 and -1 to -6.
    c.x = std::floor(c.x / step) * step;
    c.y = std::floor(c.y / step) * step;
    const float depth = 150;
    // The light's view looks along negative z, so the near and far distances use the negated
    // centre and span 150 units on both sides of the camera.
    shadowViewProjection_ = glm::ortho(c.x - shadowRadius_, c.x + shadowRadius_, c.y - shadowRadius_,
                                       c.y + shadowRadius_, -c.z - depth, -c.z + depth) *
                            rotation;
    // Clip coordinates run from -1 to 1 but texture lookups and stored depth from 0 to 1; halving
    // and then shifting by 0.5 maps one onto the other.
    const Matrix4 bias =
        glm::translate(Matrix4(1.f), Vector3(0.5f)) * glm::scale(Matrix4(1.f), Vector3(0.5f));
    shadowMatrix_ = bias * shadowViewProjection_;
    shadowMode_ = high ? 2 : 1;
    return true;
}

// Tests a world-space sphere against the shadow square. The projection is orthographic, so no
// divide by w is needed and the radius scales by the half width: with shadowRadius_ 48, a sphere
// of radius 12 passes up to 1.25 in x and y. There is no upper limit on z.
bool MeshPass::ShadowBoxHolds(const Vector3& centre, float radius) const {
    const Vector4 p = shadowViewProjection_ * Vector4(centre, 1);
    const float r = radius / shadowRadius_;
    return std::abs(p.x) <= 1 + r && std::abs(p.y) <= 1 + r && p.z >= -1 - r * 0.02f;
}

// Draws a range of shadowCasters_ into one target. `offset` counts in that list, which must be
// sorted by mesh within the range and already be in the instance buffer in the same order. Without
// `clear` the casters are added to the depth already there.
void MeshPass::DrawShadowMap(ShadowTarget& target, size_t offset, size_t count, FrameStats& stats,
                             bool clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.size, target.size);
    // A scissor rectangle left enabled would also cut off the clear.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    if (clear) glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces: the maps hold open shapes too; the offset keeps lit faces off their own depth.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.f);
    depth_.Use();
    depth_.Set("uViewProjection", shadowViewProjection_);
    // Each run of equal meshes becomes one instanced call: A, A, B gives a draw of two and a draw
    // of one.
    for (size_t i = 0; i < count;) {
        size_t j = i + 1;
        while (j < count && shadowCasters_[offset + j].first == shadowCasters_[offset + i].first) ++j;
        DrawBatch(*shadowCasters_[offset + i].first, shadowBase_ + offset + i, j - i, stats, true);
        i = j;
    }
    // Left on, the offset would also shift the depth of the surfaces drawn in the view.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The sky triangle sits at depth 1, the far plane, so the less-or-equal test lets it pass where
// depth still has its cleared value of 1. This leaves culling and blending off, which Draw takes
// into account afterwards.
void MeshPass::DrawSky(const RenderView& view) {
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    sky_.Use();
    sky_.Set("uInverseViewProjection", glm::inverse(view.viewProjection));
    sky_.Set("uZenith", view.skyZenith);
    sky_.Set("uHorizon", view.skyHorizon);
    sky_.Set("uSunDirection", glm::normalize(view.lightDirection));
    sky_.Set("uSunColor", view.lightColor);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Collects the shadow casters of a view and brings the maps up to date, before Draw samples them.
// Static casters also feed a hash that decides whether the still map needs drawing; the others are
// gathered separately.
void MeshPass::DrawShadows(const RenderView& view, FrameStats& stats) {
    movingShadows_ = false;
    if (!PlanShadow(view)) return;
    shadowCasters_.clear();
    movingCasters_.clear();
    uint64_t stillKey = 1469598103934665603ull;
    // Mixes raw bytes into the key one at a time, so the result depends on their order as well as
    // their values.
    auto mix = [&stillKey](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < bytes; ++i) stillKey = (stillKey ^ p[i]) * 1099511628211ull;
    };
    for (MeshRenderer* r : ActiveSet<MeshRenderer>::All()) {
        const auto& mesh = r->sharedMesh();
        if (!mesh || mesh->Indices().empty() || r->IsDestroyed() || !r->isActiveAndEnabled()) continue;
        if (!(view.cullingMask & (1u << r->gameObject().layer()))) continue;
        const Material& m = r->material;
        // Unlit and see-through surfaces cast no shadow.
        if (m.unlit || m.IsTransparent()) continue;
        const Matrix4 model = r->MeshToWorld();
        const Vector3 centre = Vector3(model * Vector4(mesh->bounds().center(), 1));
        // The longest axis scales the radius, so the sphere still encloses the mesh under uneven
        // scaling: axis lengths 1, 3 and 2 give 3.
        const float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        if (!ShadowBoxHolds(centre, mesh->boundingRadius() * scale)) continue;
        // The depth shader reads nothing but the model matrix, so the other fields can stay zero.
        Instance inst{};
        std::memcpy(inst.model, &model[0][0], sizeof inst.model);
        GpuMesh* gpu = Upload(mesh);
        if (r->isStatic) {
            shadowCasters_.emplace_back(gpu, inst);
            // The revision is moved to the high bits and combined with the id, so edited geometry
            // changes the key even when nothing has moved.
            const uint64_t id = mesh->id() ^ (mesh->revision() << 40);
            mix(&id, sizeof id);
            mix(inst.model, sizeof inst.model);
        } else {
            movingCasters_.emplace_back(gpu, inst);
        }
    }
    // The map's shadows are drawn again only when the square, the sun or the still casters in it
    // changed; what moves is drawn every frame.
    mix(&shadowViewProjection_[0][0], sizeof(Matrix4));
    // The size belongs in the key because a map remade at another resolution starts without
    // content.
    const int size = still_.size;
    mix(&size, sizeof size);
    const bool drawStill = stillKey != stillKey_;
    stillKey_ = stillKey;
    // With an unchanged key the map from an earlier call is used again, so its casters need
    // neither upload nor drawing.
    if (!drawStill) shadowCasters_.clear();
    auto byMesh = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Sorting by pointer has no meaning beyond putting equal meshes side by side, which
    // DrawShadowMap needs for its runs.
    std::stable_sort(shadowCasters_.begin(), shadowCasters_.end(), byMesh);
    std::stable_sort(movingCasters_.begin(), movingCasters_.end(), byMesh);
    const size_t stillCount = shadowCasters_.size();
    // Both kinds share one list and one upload: still casters fill 0 to stillCount - 1 and moving
    // ones start at stillCount. The offsets passed to DrawShadowMap depend on this.
    shadowCasters_.insert(shadowCasters_.end(), movingCasters_.begin(), movingCasters_.end());
    movingShadows_ = !movingCasters_.empty();
    // In mode 1 Draw samples moving_ as its main shadow map, so the copy into it has to run even
    // when the list holds no casters.
    const bool merged = shadowMode_ == 1;
    if (shadowCasters_.empty() && !merged) return;
    if (!shadowCasters_.empty()) {
        // Scratch space shared with Draw, which fills it again for its own instances.
        frameInstances_.clear();
        for (auto& [gpu, inst] : shadowCasters_) frameInstances_.push_back(inst);
        shadowBase_ = 0;
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        const size_t bytes = frameInstances_.size() * sizeof(Instance);
        // Grows to at least double: a buffer for 100 instances (14400 bytes) that needs 101 goes
        // to 28800, so a slowly growing scene doesn't enlarge it every time.
        if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frameInstances_.data());
    }
    // Drawing the maps changes both the framebuffer and the viewport; the values read here are put
    // back at the end.
    GLint viewport[4], framebuffer = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    if (drawStill) DrawShadowMap(still_, 0, stillCount, stats, true);
    if (merged) {
        // A copy of the still map costs less than a second tap in every pixel.
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, moving_.fbo);
        // Depth can only be copied with nearest filtering and between equal formats; both targets
        // come from ShadowTarget::Make, so they share one.
        glBlitFramebuffer(0, 0, still_.size, still_.size, 0, 0, moving_.size, moving_.size,
                          GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        // No clear here, because it would wipe the still shadows just copied in.
        if (movingShadows_) DrawShadowMap(moving_, stillCount, movingCasters_.size(), stats, false);
        // Everything is in one map now, so the shader is told that there is no second one to
        // sample.
        movingShadows_ = false;
    } else if (movingShadows_) {
        DrawShadowMap(moving_, stillCount, movingCasters_.size(), stats, true);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glBindVertexArray(0);
}

// Renders one view in stages: gather and cull, sort, upload all instances at once, then draw
// opaque surfaces, sky and transparent ones. Uses the shadow state from DrawShadows, which
// therefore has to run first for the same view.
void MeshPass::Draw(const RenderView& view, TextureCache& textures, FrameStats& stats, bool sky) {
    // Counts Draw calls, so several cameras bring the cleanup round sooner. It runs before any
    // mesh pointer is gathered for this call.
    if (++frames_ % 120 == 0) CollectGarbage();
    for (auto& b : batches_) {
        b->instances.clear();
        b->order.clear();
    }
    transparent_.clear();

    for (MeshRenderer* r : ActiveSet<MeshRenderer>::All()) {
        const auto& mesh = r->sharedMesh();
        if (!mesh || mesh->Indices().empty() || r->IsDestroyed() || !r->isActiveAndEnabled()) continue;
        if (!(view.cullingMask & (1u << r->gameObject().layer()))) continue;
        const Matrix4 model = r->MeshToWorld();
        const Vector3 centre = Vector3(model * Vector4(mesh->bounds().center(), 1));
        const float scale = std::max(
            {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
        const float radius = mesh->boundingRadius() * scale;
        const Material& m = r->material;
        // Only renderers that fail this test count as culled; those skipped above appear in
        // neither counter. Testing before Upload also keeps unseen meshes from being sent to the
        // GPU.
        if (!view.SphereVisible(centre, radius)) {
            ++stats.meshesCulled;
            continue;
        }
        GpuMesh* gpu = Upload(mesh);
        Instance inst;
        std::memcpy(inst.model, &model[0][0], sizeof inst.model);
        // The inverse transpose keeps normals perpendicular under uneven scaling; the vertex
        // shader normalizes the result.
        const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
        // Columns take four floats each although the matrix has three rows; the fourth is the
        // spare slot that carries the values set below.
        for (int c = 0; c < 3; ++c) {
            inst.normal[c * 4 + 0] = normal[c][0];
            inst.normal[c * 4 + 1] = normal[c][1];
            inst.normal[c * 4 + 2] = normal[c][2];
            inst.normal[c * 4 + 3] = 0;
        }
        inst.normal[3] = m.fog ? 1.f : 0.f;
        inst.normal[7] = static_cast<float>(m.surface);
        inst.color[0] = m.color.r, inst.color[1] = m.color.g, inst.color[2] = m.color.b,
        inst.color[3] = m.color.a;
        inst.emissive[0] = m.emissive.r, inst.emissive[1] = m.emissive.g, inst.emissive[2] = m.emissive.b;
        // Packs the lamps whose range overlaps the bounding sphere, three bits per index. If lamps
        // 1 and 5 reach a lit mesh, the list is 1 | 5 << 3 = 41 and the flags are 2 << 1 = 4.
        // Unlit meshes skip the search.
        int lamps = 0, list = 0;
        if (!m.unlit)
            for (size_t i = 0; i < view.pointLights; ++i)
                if (glm::length(view.pointPosition[i] - centre) < radius + view.pointRange[i]) {
                    list |= static_cast<int>(i) << (3 * lamps);
                    ++lamps;
                }
        // Eight indices fill 24 bits, the largest whole numbers a float still holds exactly, so
        // the shader gets the list back unchanged.
        inst.normal[11] = static_cast<float>(list);
        inst.emissive[3] = static_cast<float>((m.unlit ? 1 : 0) | lamps << 1);
        ++stats.meshesDrawn;
        const float distance = glm::length(centre - view.cameraPosition);
        if (m.IsTransparent()) {
            // Transparent instances stay out of the batches because they have to be drawn strictly
            // by distance, whatever their mesh.
            transparent_.push_back({distance, gpu, &m.texture, inst});
            continue;
        }
        // Mesh 12 with texture "crate" gives "12|crate". The string is a member, so its storage is
        // reused from one renderer to the next.
        batchKey_ = std::to_string(mesh->id());
        batchKey_ += '|';
        batchKey_ += m.texture;
        // The offered position is the one a new batch will take, so it is only right because the
        // batch is appended straight away when the key is new.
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
        // Comes after the entry in `order`, which used the count before this push as the
        // instance's index.
        batch.instances.push_back(inst);
    }

    // Nearest first, across and within batches: the rasterizer skips pixels already covered.
    drawOrder_.clear();
    for (auto& b : batches_) {
        // Batches kept from earlier calls may have nothing to draw in this view.
        if (b->instances.empty() || !b->mesh) continue;
        std::sort(b->order.begin(), b->order.end());
        b->nearest = b->order.front().first;
        drawOrder_.push_back(b.get());
    }
    std::sort(drawOrder_.begin(), drawOrder_.end(),
              [](const Batch* a, const Batch* b) { return a->nearest < b->nearest; });
    // Blending mixes with what is already on screen, so the farthest surfaces have to go first.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Transparent& a, const Transparent& b) { return a.distance > b.distance; });

    // One array for the whole view: opaque batches in drawing order, then the transparent
    // instances. The running offset below walks it in the same order, so the two must change
    // together.
    frameInstances_.clear();
    for (Batch* b : drawOrder_)
        for (auto& [d, index] : b->order) frameInstances_.push_back(b->instances[index]);
    for (auto& t : transparent_) frameInstances_.push_back(t.instance);
    if (frameInstances_.empty()) {
        if (sky) DrawSky(view);
        return;
    }

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = frameInstances_.size() * sizeof(Instance);
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Fresh storage each frame (orphaning) so the driver never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), frameInstances_.data());

    if (shadowMode_ > 0) {
        glActiveTexture(GL_TEXTURE3);
        // In mode 1 the moving map already contains the still shadows, so it serves as the main
        // one. Units 3 and 4 are those named in SetUniforms.
        glBindTexture(GL_TEXTURE_2D, shadowMode_ == 1 ? moving_.texture : still_.texture);
        glActiveTexture(GL_TEXTURE4);
        glBindTexture(GL_TEXTURE_2D, moving_.texture);
        // Back to unit 0, where the sprite textures are bound.
        glActiveTexture(GL_TEXTURE0);
    }
    // Units 1 and 2 match the albedo and normal samplers in SetUniforms. If binding fails, the
    // shaders are told to do without surface textures.
    surfacesBound_ = quality_.surfaces && surfaces_.Bind(1, 2);

    // The state is set in full because the shadow pass leaves culling off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);

    ShaderProgram* current = nullptr;
    // Picks the program by lighting quality and by whether there is a texture, and sends the
    // uniforms only when the program changes. Batches without a texture bind none, since their
    // program doesn't sample it.
    auto use = [&](const std::string& texture) {
        ShaderProgram* wanted = quality_.pixelLighting ? (texture.empty() ? &plain_ : &textured_)
                                                       : (texture.empty() ? &fastPlain_ : &fastTextured_);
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
        offset += b->instances.size();
    }

    // Sky after the opaque surfaces and before the see-through ones: only uncovered pixels pay.
    if (sky) DrawSky(view);

    if (!transparent_.empty()) {
        // DrawSky may have switched programs without `use` knowing; forgetting the current one
        // makes the next call activate its program and send the uniforms again.
        current = nullptr;
        // DrawSky turned culling off.
        glEnable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still hidden by opaque ones in front, but don't write depth and
        // so can't hide each other.
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < transparent_.size();) {
            // Neighbours in depth order that share mesh and texture go in one call.
            size_t j = i + 1;
            while (j < transparent_.size() && transparent_[j].mesh == transparent_[i].mesh &&
                   *transparent_[j].texture == *transparent_[i].texture)
                ++j;
            // Only direct neighbours are merged, which preserves the order by distance: A, A, B, A
            // takes three draws. By now `offset` equals the number of opaque instances, where the
            // transparent ones start in the buffer.
            use(*transparent_[i].texture);
            DrawBatch(*transparent_[i].mesh, offset + i, j - i, stats);
            i = j;
        }
        // Depth clears obey this mask too, so leaving it off would keep a later clear from
        // working.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

}  // namespace engine
