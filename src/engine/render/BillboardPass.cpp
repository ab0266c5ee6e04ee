/*
 * Draws decals, particles and lines as textured quads in one pass. Draw walks the active
 * components, culls them and turns each survivor into world-space quads, then sorts these, uploads
 * them in one buffer and hands runs with equal state to Flush. The sorted quad list and the vertex
 * list run in parallel, six vertices per quad, and Flush finds its vertices by that ratio. Init
 * has to run with a GL context before the first Draw.
 */
#include "engine/render/BillboardPass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/render/ActiveSet.h"
#include "engine/render/Decal.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderView.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Positions arrive in world space, so there is no model matrix. The attribute locations must match
// those set up in Init.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vUv = aUv;
    vColor = aColor;
    // Fog by depth along the view axis, as the meshes have it.
    vDepth = dot(aPosition - uCameraPosition, uCameraForward);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uFogParams holds start, end and density. Linear fog from 10 to 50 leaves 30/40 = 0.75 of the
// colour at depth 20. Mode -1 matches no branch and gives 1, which is no fog.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTexture;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform int uAdditive;
out vec4 fragColor;
float FogFactor(float d) {
    if (uFogMode == 0) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    if (uFogMode == 1) return exp(-uFogParams.z * d);
    if (uFogMode == 2) { float x = uFogParams.z * d; return exp(-x * x); }
    return 1.0;
}
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    float f = FogFactor(vDepth);
    // Light added on top fades out in fog; matter fades into the fog colour.
    if (uAdditive == 1) c.rgb *= f; else c.rgb = mix(uFogColor, c.rgb, f);
    fragColor = c;
}
)";

// The numbers are the drawing sequence, as the sort in Draw compares them first.
enum Order { kDecals = 0, kBlended = 1, kAdditive = 2 };

// Makes an RGBA disc of one grey whose alpha is full up to solidRadius and falls to 0 at radius 1.
// With solidRadius 0.55 and power 1.5, radius 0.775 is halfway: 0.5^1.5 = 0.354, stored as 90. The
// clamp to 0 keeps the corners beyond radius 1 transparent and pow away from negative bases.
std::vector<uint8_t> RadialSprite(int size, uint8_t grey, float solidRadius, float power) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at pixel centres in -1..1, which keeps the sprite symmetric: at size 32,
            // column 0 gives -0.96875 and column 31 gives +0.96875.
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            float r = std::sqrt(dx * dx + dy * dy);
            float a = r <= solidRadius
                          ? 1.f
                          : std::pow(std::max(0.f, 1 - (r - solidRadius) / (1 - solidRadius)), power);
            uint8_t* p = &px[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = grey;
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.f, 1.f) * 255));
        }
    return px;
}

}  // namespace

// Goes to the GPU as it is: nine floats, 36 bytes. A change here needs matching attribute pointers
// in Init.
struct BillboardPass::QuadVertex {
    float position[3];
    float uv[2];
    float color[4];
};

// One sprite with its sort keys; distance is compared just for kBlended quads.
struct BillboardPass::Quad {
    QuadVertex corner[4];
    unsigned texture;
    int order;
    float distance;
};

// Constructor and destructor are defined here because the lists of quads and vertices need the
// complete types above.
BillboardPass::BillboardPass() = default;
BillboardPass::~BillboardPass() = default;

void BillboardPass::RegisterBuiltinSprites(SpriteLibrary& sprites) {
    // White lets the vertex colour tint the sprite freely; the decal's grey of 28 keeps marks dark
    // whatever their tint.
    sprites.RegisterProcedural(kParticleSprite, 32, 32, RadialSprite(32, 255, 0.f, 2.f));
    sprites.RegisterProcedural(kDecalSprite, 32, 32, RadialSprite(32, 28, 0.55f, 1.5f));
    std::vector<uint8_t> line(4 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 4; ++x) {
            float v = (static_cast<float>(y) + 0.5f) / 16.f * 2 - 1;
            uint8_t* p = &line[(static_cast<size_t>(y) * 4 + x) * 4];
            p[0] = p[1] = p[2] = 255;
            // Alpha fades across the strip as 1 - v^2: the outermost row has v = -0.9375 and gets
            // 31, the rows next to the middle get 254. Draw maps v across the line's width, so
            // lines have soft edges.
            p[3] = static_cast<uint8_t>(std::lround((1 - v * v) * 255));
        }
    sprites.RegisterProcedural(kLineSprite, 4, 16, std::move(line));
}

void BillboardPass::Init() {
    program_.Build("billboard", kVertexShader, kFragmentShader);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // The buffer must be bound before the attribute pointers are set, since each pointer records
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, color)));
    glBindVertexArray(0);
    capacity_ = 0;
}

// The handles are zeroed after deletion, so a second call deletes no array or buffer twice.
void BillboardPass::Release() {
    program_.Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    Forget();
}

// Drops the handles without deleting the vertex array or buffer; Init can then create new ones.
void BillboardPass::Forget() {
    program_.Forget();
    vao_ = vbo_ = 0;
    capacity_ = 0;
}

void BillboardPass::AddQuad(const Vector3 corners[4], const Color colors[4], unsigned texture, int order,
                            float distance) {
    // Corners go around the quad starting at texture coordinate (0, 0); the callers below list
    // theirs in the same order.
    static const float kUv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Quad q;
    for (int i = 0; i < 4; ++i) {
        q.corner[i] = {{corners[i].x, corners[i].y, corners[i].z},
                       {kUv[i][0], kUv[i][1]},
                       {colors[i].r, colors[i].g, colors[i].b, colors[i].a}};
    }
    q.texture = texture;
    q.order = order;
    q.distance = distance;
    quads_.push_back(q);
}

void BillboardPass::Draw(const RenderView& view, TextureCache& textures, FrameStats& stats) {
    quads_.clear();
    const Vector3 cam = view.cameraPosition;

    const auto& decals = ActiveSet<Decal>::All();
    int drawn = 0;
    // Walks from the most recently enabled decal back, so the oldest are left out beyond the cap.
    // Decals outside the view count too, which keeps the chosen set from changing as the camera
    // turns.
    for (auto it = decals.rbegin(); it != decals.rend() && drawn < Decal::kMaxDrawn; ++it) {
        const Decal& d = **it;
        if (d.IsDestroyed() || !d.isActiveAndEnabled()) continue;
        if (!(view.cullingMask & (1u << d.gameObject().layer()))) continue;
        ++drawn;
        const Transform& t = d.transform();
        const Vector3 p = t.GetPosition();
        const Vector3 right = t.Right() * (d.size.x * 0.5f), up = t.Up() * (d.size.y * 0.5f);
        // The two half edges are perpendicular, so the length of their sum is the half diagonal,
        // the radius that encloses the quad.
        if (!view.SphereVisible(p, glm::length(right + up))) continue;
        // Lifted off the surface a hair, on top of the polygon offset, so marks never flicker.
        const Vector3 c = p + t.Forward() * 0.003f;
        const Vector3 corners[4] = {c - right + up, c + right + up, c + right - up, c - right - up};
        Color col = d.color;
        col.a *= d.Fade();
        const Color cols[4] = {col, col, col, col};
        AddQuad(corners, cols, textures.Sprite(d.sprite.empty() ? kDecalSprite : d.sprite).id, kDecals, 0);
        ++stats.decals;
    }

    for (ParticleSystem* ps : ActiveSet<ParticleSystem>::All()) {
        if (ps->IsDestroyed() || !ps->isActiveAndEnabled() || ps->Particles().empty()) continue;
        if (!(view.cullingMask & (1u << ps->gameObject().layer()))) continue;
        const unsigned tex = textures.Sprite(ps->sprite.empty() ? kParticleSprite : ps->sprite).id;
        const int order = ps->additive ? kAdditive : kBlended;
        for (const auto& p : ps->Particles()) {
            const float half = ps->SizeOf(p) * 0.5f;
            // 1.415 is just above the square root of 2, the ratio of a square's half diagonal to
            // its half side.
            if (half <= 0 || !view.SphereVisible(p.position, half * 1.415f)) continue;
            const Vector3 r = view.cameraRight * half, u = view.cameraUp * half;
            const Vector3 corners[4] = {p.position - r + u, p.position + r + u, p.position + r - u,
                                        p.position - r - u};
            const Color col = ps->ColorOf(p);
            const Color cols[4] = {col, col, col, col};
            // Depth along the view axis, not straight-line distance, as these quads lie parallel
            // to the view plane.
            AddQuad(corners, cols, tex, order, glm::dot(p.position - cam, view.cameraForward));
            ++stats.particles;
        }
    }

    for (LineRenderer* line : ActiveSet<LineRenderer>::All()) {
        if (line->IsDestroyed() || !line->isActiveAndEnabled()) continue;
        if (!(view.cullingMask & (1u << line->gameObject().layer()))) continue;
        const float fade = line->Fade();
        if (fade <= 0) continue;
        const Vector3 a = line->WorldStart(), b = line->WorldEnd();
        const Vector3 axis = b - a;
        const Vector3 mid = (a + b) * 0.5f;
        // A line this short has no usable direction to build a quad around.
        if (glm::length(axis) < 1e-5f ||
            !view.SphereVisible(mid, glm::length(axis) * 0.5f + line->startWidth))
            continue;
        // Turned about its own axis to face the camera, so a tracer never shows its thin edge.
        Vector3 side = glm::cross(axis, cam - mid);
        // The cross product vanishes when the camera lies on the line's axis, and normalising it
        // would divide by zero.
        if (glm::length(side) < 1e-6f) continue;
        side = glm::normalize(side);
        const Vector3 sa = side * (line->startWidth * 0.5f), sb = side * (line->endWidth * 0.5f);
        const Vector3 corners[4] = {a + sa, b + sb, b - sb, a - sa};
        Color ca = line->startColor, cb = line->endColor;
        ca.a *= fade, cb.a *= fade;
        // Corners 0 and 3 belong to the start and 1 and 2 to the end, so the colour blends along
        // the length.
        const Color cols[4] = {ca, cb, cb, ca};
        AddQuad(corners, cols, textures.Sprite(kLineSprite).id, line->additive ? kAdditive : kBlended,
                glm::dot(mid - cam, view.cameraForward));
        ++stats.lines;
    }

    // Leaves before any GL state is touched.
    if (quads_.empty()) return;
    // Blended quads go far to near because the result of alpha blending depends on order. Decals
    // and additive quads are grouped by texture instead, for fewer draw calls. The stable sort
    // leaves ties in gathering order, so they do not swap at random between frames.
    std::stable_sort(quads_.begin(), quads_.end(), [](const Quad& x, const Quad& y) {
        if (x.order != y.order) return x.order < y.order;
        if (x.order == kBlended) return x.distance > y.distance;
        return x.texture < y.texture;
    });

    vertices_.clear();
    vertices_.reserve(quads_.size() * 6);
    // Splits each quad into triangles 0-1-2 and 0-2-3, in sorted order.
    for (const Quad& q : quads_)
        for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back(q.corner[i]);

    program_.Use();
    program_.Set("uViewProjection", view.viewProjection);
    program_.Set("uCameraPosition", view.cameraPosition);
    program_.Set("uCameraForward", view.cameraForward);
    // The enum's values have to agree with the mode numbers in the fragment shader.
    program_.Set("uFogMode", view.settings.fog ? static_cast<int>(view.settings.fogMode) : -1);
    program_.Set("uFogColor",
                 Vector3(view.settings.fogColor.r, view.settings.fogColor.g, view.settings.fogColor.b));
    program_.Set("uFogParams", Vector3(view.settings.fogStartDistance, view.settings.fogEndDistance,
                                       view.settings.fogDensity));
    program_.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // The vertex array does not remember this binding, and the uploads below go to whatever buffer
    // is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(QuadVertex);
    // Grows at least twofold to avoid frequent resizing: five quads take 1080 bytes, and a sixth,
    // needing 1296, raises the capacity to 2160.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Passing no data gives the buffer fresh storage, so the upload need not wait for draws still
    // reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

    glEnable(GL_DEPTH_TEST);
    // Quads are tested against the scene's depth but do not write it, or the transparent parts of
    // one would hide those behind it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Joins neighbours with equal texture and order into one draw. Blended textures A, A, B, A
    // make three draws, because merging the last A would break the depth order.
    for (size_t i = 0; i < quads_.size();) {
        size_t j = i + 1;
        while (j < quads_.size() && quads_[j].texture == quads_[i].texture &&
               quads_[j].order == quads_[i].order)
            ++j;
        Flush(i, j, stats);
        i = j;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    // Depth writes have to come back on, since a later depth clear has no effect while they are
    // masked.
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Draws quads [begin, end), which must share texture and order, as the first one sets the state
// for the run. Relies on Draw having bound the program, vertex array and texture unit 0.
void BillboardPass::Flush(size_t begin, size_t end, FrameStats& stats) {
    const Quad& q = quads_[begin];
    if (q.order == kDecals) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull decals towards the camera in depth, so they win against the surface
        // they lie on.
        glPolygonOffset(-1.f, -2.f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    // Additive quads keep the full background and add their colour times alpha; the others replace
    // the background in proportion to alpha.
    if (q.order == kAdditive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.Set("uAdditive", q.order == kAdditive ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, q.texture);
    // Quads 3 and 4 (begin 3, end 5) start at vertex 18 and cover 12 vertices.
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(begin * 6), static_cast<GLsizei>((end - begin) * 6));
    stats.drawCalls += 1;
    stats.triangles += static_cast<int>((end - begin) * 2);
}

}  // namespace engine
