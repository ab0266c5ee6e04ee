/*
 * Checks the built-in mesh shapes, the operations on meshes, and how MeshRenderer turns content
 * fields into a mesh and a matrix. Three helpers judge a mesh by its geometry alone: signed
 * volume, shared edges, and winding against normals. The table of builder cases runs through one
 * parameterized test that applies them, and the merge test uses two of them again on transformed
 * parts. The config tests go through a helper that builds a renderer from JSON in a World, as map
 * content would.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/ConfigReader.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

constexpr float kPi = 3.14159265f;

// Enclosed volume by the divergence theorem. Front faces wind clockwise seen from outside, so
// with that winding every closed, consistently wound mesh comes out positive.
float Volume(const Mesh& m) {
    const auto& v = m.Vertices();
    const auto& i = m.Indices();
    double sum = 0;
    // A triangle and the origin span a tetrahedron, and the triple product is six times its signed
    // volume. Parts outside the mesh cancel when it is closed, so the origin may lie anywhere.
    // Swapping b and c in the cross product makes clockwise faces count as positive.
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        const Vector3 a = v[i[t]].position, b = v[i[t + 1]].position, c = v[i[t + 2]].position;
        sum += glm::dot(a, glm::cross(c, b));
    }
    return static_cast<float>(sum / 6);
}

// Every edge (by position, since seams duplicate vertices) is shared by exactly two triangles.
bool Watertight(const Mesh& m) {
    auto key = [](const Vector3& p) {
        // Rounds to steps of 0.0001, so duplicated seam vertices that differ by float noise get
        // the same key: 0.50000 and 0.50001 both become 5000.
        return std::make_tuple(std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4));
    };
    using Key = decltype(key(Vector3()));
    std::map<std::pair<Key, Key>, int> edges;
    const auto& v = m.Vertices();
    const auto& i = m.Indices();
    for (size_t t = 0; t + 2 < i.size(); t += 3)
        for (int e = 0; e < 3; ++e) {
            Key a = key(v[i[t + e]].position), b = key(v[i[t + (e + 1) % 3]].position);
            // Two corners on one spot mean a collapsed triangle, which has no area and would spoil
            // the edge counts.
            if (a == b) return false;
            // The smaller key goes first, so the two neighbours, which run along the edge in
            // opposite directions, count towards the same entry.
            edges[a < b ? std::make_pair(a, b) : std::make_pair(b, a)]++;
        }
    for (auto& [edge, count] : edges)
        if (count != 2) return false;
    return true;
}

// Each triangle faces the way its vertex normals say.
bool WoundByNormals(const Mesh& m) {
    const auto& v = m.Vertices();
    const auto& i = m.Indices();
    for (size_t t = 0; t + 2 < i.size(); t += 3) {
        const Vertex &a = v[i[t]], &b = v[i[t + 1]], &c = v[i[t + 2]];
        // Crossing c before b gives the outward normal of a clockwise triangle. A triangle without
        // area gives zero and fails the check below as well.
        Vector3 face = glm::cross(c.position - a.position, b.position - a.position);
        if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) return false;
    }
    return true;
}

// One row of the table: how to build a mesh and what must come out. `volume` and `volumeTolerance`
// are read only when `closed` is set, so an open shape such as Plane leaves them 0.
struct BuilderCase {
    const char* name;
    std::function<Mesh()> build;
    size_t vertices;
    size_t triangles;
    Vector3 size;
    bool closed;
    float volume;
    // A fraction of the volume, not an absolute amount. Flat facets cut inside a curved surface,
    // so round shapes come out slightly small: 0.03 lets the sphere miss its ideal 14.14 by 0.42.
    float volumeTolerance;
};

// GoogleTest finds this by argument type and prints the name; otherwise a failing case would show
// up as raw bytes.
void PrintTo(const BuilderCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshBuilders : public ::testing::TestWithParam<BuilderCase> {};

}  // namespace

TEST_P(MeshBuilders, HaveTheExpectedShape) {
    const BuilderCase& c = GetParam();
    Mesh m = c.build();
    EXPECT_EQ(m.Vertices().size(), c.vertices);
    EXPECT_EQ(m.TriangleCount(), c.triangles);
    EXPECT_NEAR(glm::length(m.bounds().size() - c.size), 0, 1e-4f);
    EXPECT_NEAR(glm::length(m.bounds().center()), 0, 1e-4f);
    // ASSERT stops at the first bad vertex instead of reporting hundreds of them.
    for (const Vertex& v : m.Vertices()) ASSERT_NEAR(glm::length(v.normal), 1, 1e-5f);
    for (const Vertex& v : m.Vertices())
        ASSERT_LE(glm::length(v.position - m.bounds().center()), m.boundingRadius() + 1e-5f);
    EXPECT_TRUE(WoundByNormals(m));
    if (c.closed) {
        EXPECT_TRUE(Watertight(m));
        EXPECT_NEAR(Volume(m), c.volume, c.volume * c.volumeTolerance);
    }
}

// The counts follow from the grids. Sphere(1.5, 24, 16) has 25 columns, as the seam is doubled,
// and 17 rows, so 425 vertices; its 14 middle bands give 48 triangles each and the two pole bands
// 24 each, 720 in all. The capsule's volume is a cylinder of height 2 - 2 * 0.5 = 1 plus one full
// sphere from the two caps. Cylinder has two triangles per side segment and one per segment in
// each cap, 32 * 4.
INSTANTIATE_TEST_SUITE_P(
    Render, MeshBuilders,
    ::testing::Values(
        BuilderCase{"Box",
                    [] {
                        // Corners are not shared between faces, because the normals differ: 6
                        // faces * 4 corners = 24 vertices, 6 * 2 = 12 triangles.
                        return Mesh::Box({2, 3, 4});
                    },
                    24,
                    12,
                    {2, 3, 4},
                    true,
                    24,
                    1e-5f},
        // UV sphere: the pole quads collapse to single triangles.
        BuilderCase{"Sphere",
                    [] { return Mesh::Sphere(1.5f, 24, 16); },
                    25 * 17,
                    24 * 14 * 2 + 2 * 24,
                    {3, 3, 3},
                    true,
                    4.f / 3 * kPi * 1.5f * 1.5f * 1.5f,
                    0.03f},
        BuilderCase{"Capsule",
                    [] { return Mesh::Capsule(0.5f, 2, 20, 6); },
                    21 * 14,
                    20 * 13 * 2 - 2 * 20,
                    {1, 2, 1},
                    true,
                    kPi * 0.25f * 1 + 4.f / 3 * kPi * 0.125f,
                    0.03f},
        // Clamped to a sphere: the straight band between the two equators has no area and is left out.
        BuilderCase{"CapsuleShorterThanItsCaps",
                    [] { return Mesh::Capsule(0.5f, 0.2f, 12, 4); },
                    13 * 10,
                    12 * 8 * 2 - 2 * 12,
                    {1, 1, 1},
                    true,
                    4.f / 3 * kPi * 0.125f,
                    0.1f},
        BuilderCase{"Cylinder",
                    [] { return Mesh::Cylinder(1, 2, 32); },
                    33 * 2 + 2 * 34,
                    32 * 4,
                    {2, 2, 2},
                    true,
                    kPi * 2,
                    0.01f},
        BuilderCase{"Plane", [] { return Mesh::Plane(10, 4, 2); }, 9, 8, {10, 0, 4}, false, 0, 0},
        BuilderCase{"Ramp",
                    [] {
                        // A wedge is half its box: 2 * 1 * 4 / 2 = 4. Three quads and two
                        // triangular ends give 12 + 6 vertices and 6 + 2 triangles.
                        return Mesh::Ramp({2, 1, 4});
                    },
                    18,
                    8,
                    {2, 1, 4},
                    true,
                    4,
                    1e-5f}),
    [](const ::testing::TestParamInfo<BuilderCase>& info) { return std::string(info.param.name); });

// WoundByNormals would still pass if winding and normals were both upside down, and an open sheet
// has no volume to give it away, so the direction is checked by itself.
TEST(Mesh, PlaneFacesUp) {
    Mesh m = Mesh::Plane(1, 1);
    const auto& v = m.Vertices();
    const auto& i = m.Indices();
    Vector3 face = glm::cross(v[i[2]].position - v[i[0]].position, v[i[1]].position - v[i[0]].position);
    EXPECT_GT(face.y, 0);
}

TEST(Mesh, MergeMovesTintsAndKeepsWindingUnderMirroring) {
    Mesh box = Mesh::Box({1, 1, 1});
    Mesh ramp = Mesh::Ramp({1, 1, 1});
    Matrix4 moved = glm::translate(Matrix4(1.f), Vector3(5, 0, 0));
    // The negative x scale mirrors the ramp and so reverses its winding. Merge has to turn the
    // triangles back, or the ramp would count as -1 and the total volume would be 0 instead of 2.
    Matrix4 mirrored = glm::scale(Matrix4(1.f), Vector3(-1, 2, 1));
    Mesh merged = Mesh::Merge({{&box, moved, Color{1, 0, 0, 1}}, {&ramp, mirrored, Color{}}});
    EXPECT_EQ(merged.Vertices().size(), box.Vertices().size() + ramp.Vertices().size());
    EXPECT_EQ(merged.TriangleCount(), box.TriangleCount() + ramp.TriangleCount());
    // The unit box moved by 5 ends at 5 + 0.5. The ramp's half height of 0.5, doubled by its
    // scale, puts the lowest point at -1.
    EXPECT_NEAR(merged.bounds().max.x, 5.5f, 1e-5f);
    EXPECT_NEAR(merged.bounds().min.y, -1, 1e-5f);
    EXPECT_EQ(merged.Vertices()[0].color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(WoundByNormals(merged));
    // The box gives 1; the ramp gives 0.5, doubled by the y scale to 1.
    EXPECT_NEAR(Volume(merged), 1 + 1, 1e-4f);
    // The uneven scale would leave the ramp's slanted normals with the wrong length if they were
    // not normalized again.
    for (const Vertex& v : merged.Vertices()) ASSERT_NEAR(glm::length(v.normal), 1, 1e-5f);
}

TEST(Mesh, BadGeometryIsRefusedAndTheOldKept) {
    Mesh m = Mesh::Box({1, 1, 1});
    const uint64_t revision = m.revision();
    std::vector<Vertex> three(3);
    // Two indices do not make a triangle; in the next call, index 3 points past the last of three
    // vertices. Both must throw before anything is stored, so the count and the revision stay as
    // they were.
    EXPECT_THROW(m.SetGeometry(three, {0, 1}), std::invalid_argument);
    EXPECT_THROW(m.SetGeometry(three, {0, 1, 3}), std::invalid_argument);
    EXPECT_EQ(m.Vertices().size(), 24u);
    EXPECT_EQ(m.revision(), revision);
    m.SetGeometry(three, {0, 1, 2});
    EXPECT_EQ(m.TriangleCount(), 1u);
    EXPECT_NE(m.revision(), revision);
}

TEST(Mesh, CopiesAreSeparateMeshes) {
    Mesh a = Mesh::Box({1, 1, 1});
    Mesh b = a;
    EXPECT_NE(a.id(), b.id());
    EXPECT_EQ(a.Vertices().size(), b.Vertices().size());
}

namespace {

// The file and object names handed to the reader are the ones the error test looks for in the
// message.
MeshRenderer* Configured(World& world, const nlohmann::json& fields) {
    GameObject* go = world.ActiveScene().CreateGameObject("Thing");
    auto* r = go->AddComponent<MeshRenderer>();
    ConfigReader reader(fields, "maps/test.json", "Thing", "MeshRenderer");
    r->Configure(reader);
    return r;
}

}  // namespace

TEST(MeshRendererConfig, ShapesFromContentShareMeshesAndScaleToTheirSize) {
    World world;
    MeshRenderer* small = Configured(world, {{"mesh", "Box"}, {"size", {1, 2, 3}}, {"color", "#ff0000"}});
    MeshRenderer* big = Configured(world, {{"mesh", "Box"}, {"size", {10, 1, 1}}});
    // One unit box for both: the renderer draws them as one instanced batch.
    EXPECT_EQ(small->mesh(), big->mesh());
    EXPECT_EQ(small->material.color, (Color{1, 0, 0, 1}));
    small->transform().SetPosition({0, 5, 0});
    Vector4 sphere = small->WorldBoundingSphere();
    EXPECT_NEAR(sphere.y, 5, 1e-5f);
    // The unit box's corner radius grows with the largest axis scale.
    EXPECT_NEAR(sphere.w, std::sqrt(3.f) * 0.5f * 3, 1e-4f);
    // The corner scales to (0.5, 1, 1.5) and then moves up by 5, which gives (0.5, 6, 1.5).
    Vector3 corner = Vector3(small->MeshToWorld() * Vector4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_NEAR(glm::length(corner - Vector3(0.5f, 6, 1.5f)), 0, 1e-5f);

    MeshRenderer* capsule = Configured(world, {{"mesh", "Capsule"}, {"size", {1, 2, 1}}});
    // The mesh itself is 2 high here, unlike the shared unit box: stretching one capsule to size
    // would squash its round caps.
    EXPECT_NEAR(capsule->mesh()->bounds().size().y, 2, 1e-4f);
}

TEST(MeshRendererConfig, UnknownShapeNamesTheFileObjectAndShape) {
    World world;
    try {
        // Configure has to throw, so the next line is reached only if the bad name got through.
        Configured(world, {{"mesh", "Torus"}});
        FAIL() << "an unknown shape was accepted";
    } catch (const ContentError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("maps/test.json"), std::string::npos) << what;
        EXPECT_NE(what.find("Thing"), std::string::npos) << what;
        EXPECT_NE(what.find("Torus"), std::string::npos) << what;
    }
}
