/*
 * Turns a list of map pieces into merged draw meshes, collision meshes and water volumes.
 * Configure reads and checks the pieces, then Build does the merging into a Built, all in the
 * component's own space. Awake makes the child objects and components from that Built, running
 * Build first if SetPieces discarded it, and then drops the merged copies. The bounding box
 * gathered during Build stays behind, and WorldBounds transforms it whenever it is asked.
 */
#include "engine/scenes/MapGeometry.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/StaticMeshBuilder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SurfaceTextures.h"

namespace engine {

REGISTER_COMPONENT(MapGeometry);

namespace {

using json = nlohmann::json;
using Shape = MapPiece::Shape;

// The meshes are made on the first call and shared by all pieces; ShapeMatrix brings the unit size
// to the piece's size. Mesh pieces get the box too, but Build replaces it with CustomMesh, and
// Water pieces are taken out before this is called.
const Mesh& UnitMesh(Shape shape) {
    static const Mesh box = Mesh::Box({1, 1, 1});
    static const Mesh ramp = Mesh::Ramp({1, 1, 1});
    static const Mesh cylinder = Mesh::Cylinder(0.5f, 1, 20);
    static const Mesh sphere = Mesh::Sphere(0.5f, 16, 10);
    static const Mesh plane = Mesh::Plane(1, 1);
    switch (shape) {
        case Shape::Ramp:
            return ramp;
        case Shape::Cylinder:
            return cylinder;
        case Shape::Sphere:
            return sphere;
        case Shape::Plane:
            return plane;
        default:
            return box;
    }
}

// Flat-shaded triangles of a Mesh piece, in the piece's space.
Mesh CustomMesh(const MapPiece& p) {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    for (size_t i = 0; i + 2 < p.triangles.size(); i += 3) {
        // Each index must lie within the piece's vertices. ReadPiece checks that for content;
        // callers of SetPieces have to ensure it themselves.
        const Vector3& a = p.vertices[static_cast<size_t>(p.triangles[i])];
        const Vector3& b = p.vertices[static_cast<size_t>(p.triangles[i + 1])];
        const Vector3& c = p.vertices[static_cast<size_t>(p.triangles[i + 2])];
        // The operand order fits clockwise front faces: a (0,0,0), b (1,0,0), c (0,0,1) gives
        // (0,1,0), a face looking up.
        Vector3 n = glm::cross(c - a, b - a);
        float len = glm::length(n);
        // A triangle with almost no area has no usable normal, and dividing by its length would
        // blow up, so it is dropped from drawing and collision alike.
        if (len < 1e-7f) continue;
        n /= len;
        // Corners are not shared between triangles, so each keeps its own face's normal and the
        // edges stay hard.
        for (const Vector3* v : {&a, &b, &c}) {
            indices.push_back(static_cast<uint32_t>(vertices.size()));
            vertices.push_back({*v, n, Color{}, {0, 0}});
        }
    }
    return Mesh(std::move(vertices), std::move(indices));
}

Matrix4 PoseOf(const Vector3& position, const Vector3& rotation) {
    return glm::translate(Matrix4(1.f), position) * glm::mat4_cast(math::Euler(rotation));
}

Matrix4 ShapeMatrix(const MapPiece& p) {
    Vector3 scale = p.size;
    // A plane may have a y size of 0. Scaling by it would make the matrix singular, and Append
    // could not invert it for the normals.
    if (p.shape == Shape::Plane) scale.y = 1;
    return glm::scale(PoseOf(p.position, p.rotation), scale);
}

// Side faces darken towards the bottom; a cheap stand-in for contact shadows.
float ShadeOf(const MapPiece& p, const Vertex& v) {
    // The normal is the one before size and rotation, so a piece lying on its side is still shaded
    // along its own height. Mesh pieces are left out because their vertices need not span the unit
    // height used below.
    if (!p.shade || p.shape == Shape::Mesh || p.shape == Shape::Plane || std::abs(v.normal.y) > 0.5f)
        return 1;
    // Unit shapes reach from -0.5 to 0.5, so the bottom gets 0.74, the middle 0.87 and the top 1.
    float height = std::clamp(v.position.y + 0.5f, 0.f, 1.f);
    return 0.74f + 0.26f * height;
}

// Joins meshes into one vertex and index list, moving them into map space on the way. Colour,
// shade and surface are written into the vertices, so pieces that differ in these can still share
// one mesh.
struct Accumulator {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    void Append(const Mesh& mesh, const Matrix4& toMap, const MapPiece& p) {
        // The appended mesh counts its vertices from 0, so its indices are shifted by the number
        // already stored.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        // The inverse transpose keeps normals at right angles to their faces when a piece is
        // scaled unevenly, as a long thin wall is.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toMap)));
        // A negative size on one or three axes turns the winding around; swapping two indices of
        // each triangle turns the front faces outward again. ReadPiece refuses such sizes for
        // solid shapes, so this matters for pieces set by code.
        const bool mirrored = glm::determinant(glm::mat3(toMap)) < 0;
        for (const Vertex& v : mesh.Vertices()) {
            Vertex out = v;
            out.position = Vector3(toMap * Vector4(v.position, 1));
            Vector3 n = normalMatrix * v.normal;
            float len = glm::length(n);
            out.normal = len > 0 ? n / len : v.normal;
            float shade = ShadeOf(p, v);
            out.color = {p.color.r * shade, p.color.g * shade, p.color.b * shade, p.color.a};
            out.surface = static_cast<float>(p.surface);
            vertices.push_back(out);
        }
        const auto& idx = mesh.Indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            uint32_t a = idx[i] + base, b = idx[i + 1] + base, c = idx[i + 2] + base;
            if (mirrored) std::swap(b, c);
            indices.insert(indices.end(), {a, b, c});
        }
    }
};

}  // namespace

// What Build leaves for Awake, in the component's space. The solids and draws are emptied once
// handed over, while the bounds serve WorldBounds for as long as the Built exists.
struct MapGeometry::Built {
    using GroupKey = std::pair<std::string, int>;  // tag, layer ("", -1: the object's own)
    std::map<GroupKey, StaticMeshBuilder> solids;
    struct Draw {
        std::shared_ptr<const Mesh> mesh;
        Material material;
    };
    std::vector<Draw> draws;
    struct Water {
        std::string name;
        Vector3 position, rotation, size;
        Color color;
        bool trigger;
        std::string tag;
        int layer;
    };
    std::vector<Water> waters;
    // Holds no meaningful box until `any` is true; the first point sets both corners instead of
    // being compared with them.
    Bounds local;
    bool any = false;

    // Takes in the eight corners of the unit cube after `shape`, since rotation can make any of
    // them the outermost. The bits of i choose the signs: 5 gives (0.5, -0.5, 0.5).
    void Grow(const Matrix4& shape) {
        for (int i = 0; i < 8; ++i) {
            Vector3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
            Vector3 p = Vector3(shape * Vector4(corner, 1));
            local.min = any ? glm::min(local.min, p) : p;
            local.max = any ? glm::max(local.max, p) : p;
            any = true;
        }
    }
};

// Defined here because destroying the unique_ptr needs the complete Built, which the header only
// declares.
MapGeometry::~MapGeometry() = default;

namespace {

// A string that does not start with '#' is a palette name and must exist there; other values go to
// the reader's own colour parsing. A missing key gives the fallback.
Color ReadColor(JsonReader& r, const std::string& key, const std::map<std::string, Color>& palette,
                Color fallback) {
    if (!r.Has(key)) return fallback;
    const json& j = r.Raw()[key];
    if (j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] != '#') {
        r.Consume(key);
        auto it = palette.find(j.get<std::string>());
        if (it == palette.end()) r.Fail(key, "no colour named '" + j.get<std::string>() + "' in the palette");
        return it->second;
    }
    Color c = fallback;
    r.Field(key, c);
    return c;
}

int ReadSurface(JsonReader& r, const std::string& key, const std::string& name) {
    const int index = SurfaceTextures::Index(name);
    if (index < 0)
        r.Fail(key, "no surface is named '" + name + "' (known: " + SurfaceTextures::Names() + ")");
    return index;
}

MapPiece ReadPiece(JsonReader& r, const std::map<std::string, Color>& palette,
                   const std::map<std::string, int>& surfaces) {
    MapPiece p;
    r.Choice("shape", p.shape,
             {{"Box", Shape::Box},
              {"Ramp", Shape::Ramp},
              {"Cylinder", Shape::Cylinder},
              {"Sphere", Shape::Sphere},
              {"Plane", Shape::Plane},
              {"Mesh", Shape::Mesh},
              {"Water", Shape::Water}});
    // Set before "color" is read, so water without a colour is see-through and an explicit colour
    // still wins.
    if (p.shape == Shape::Water) p.color = {0.2f, 0.45f, 0.55f, 0.6f};
    r.Field("name", p.name);
    r.Field("position", p.position);
    r.Field("rotation", p.rotation);
    r.Field("size", p.size);
    // The palette name picks the surface first; the piece's own "surface", read further down,
    // overrides it.
    if (r.Has("color") && r.Raw()["color"].is_string())
        if (auto it = surfaces.find(r.Raw()["color"].get<std::string>()); it != surfaces.end())
            p.surface = it->second;
    p.color = ReadColor(r, "color", palette, p.color);
    if (r.Has("surface")) {
        std::string name;
        r.Field("surface", name);
        p.surface = ReadSurface(r, "surface", name);
    }
    p.emissive = ReadColor(r, "emissive", palette, p.emissive);
    p.floorColor = ReadColor(r, "floorColor", palette, p.floorColor);
    r.Field("unlit", p.unlit);
    r.Field("solid", p.solid);
    r.Field("visible", p.visible);
    r.Field("shade", p.shade);
    r.Field("tag", p.tag);
    if (!p.tag.empty() && !LayerTable::AcceptsTag(p.tag))
        r.Fail("tag", "no tag is named '" + p.tag + "' in " + LayerTable::file());
    r.Field("layer", p.layer, -1, 31);
    r.Field("vertices", p.vertices);
    r.Field("triangles", p.triangles);
    r.Field("trigger", p.trigger);
    r.Field("floor", p.floor);
    r.Finish();
    if (p.size.x <= 0 || p.size.y <= 0 || p.size.z <= 0) {
        // Only the plane's x and z matter, because ShapeMatrix ignores its y size.
        if (!(p.shape == Shape::Plane && p.size.x > 0 && p.size.z > 0))
            r.Fail("size", "sizes must be above 0");
    }
    if (p.shape == Shape::Mesh) {
        if (p.triangles.empty() || p.triangles.size() % 3 != 0)
            r.Fail("triangles", "a Mesh piece needs three vertex numbers per triangle");
        for (int i : p.triangles)
            if (i < 0 || static_cast<size_t>(i) >= p.vertices.size())
                r.Fail("triangles", "vertex number " + std::to_string(i) + " is out of range");
    } else if (!p.vertices.empty() || !p.triangles.empty()) {
        r.Fail("vertices", "only Mesh pieces take vertices and triangles");
    }
    return p;
}

}  // namespace

void MapGeometry::Configure(ConfigReader& reader) {
    reader.Field("cellSize", cellSize);
    reader.Field("navigation", navigation);
    reader.Field("waterTag", waterTag);
    LayerMask::ReadLayer(reader, "waterLayer", waterLayer);
    if (cellSize <= 0) reader.Fail("cellSize", "must be above 0");
    if (!waterTag.empty() && !LayerTable::AcceptsTag(waterTag))
        reader.Fail("waterTag", "no tag is named '" + waterTag + "' in " + LayerTable::file());
    // The palette has to be read first: the surfaces table and the pieces both look up names in
    // it.
    std::map<std::string, Color> palette;
    if (reader.Has("palette")) {
        JsonReader& entries = reader.Object("palette");
        for (const std::string& name : entries.Keys()) entries.Field(name, palette[name]);
    }
    std::map<std::string, int> surfaces;
    if (reader.Has("surfaces")) {
        JsonReader& entries = reader.Object("surfaces");
        for (const std::string& name : entries.Keys()) {
            if (!palette.count(name)) entries.Fail(name, "no colour named '" + name + "' in the palette");
            std::string surface;
            entries.Field(name, surface);
            surfaces[name] = ReadSurface(entries, name, surface);
        }
    }
    if (reader.Has("pieces")) {
        std::vector<MapPiece> pieces;
        for (JsonReader& piece : reader.Objects("pieces", "name"))
            pieces.push_back(ReadPiece(piece, palette, surfaces));
        pieces_ = std::move(pieces);
    }
    // The heavy part runs here, while a background load builds the scene, not when it wakes.
    Build();
}

void MapGeometry::SetPieces(std::vector<MapPiece> pieces) {
    pieces_ = std::move(pieces);
    // Without a Built, Awake merges the new pieces. Until then WorldBounds gives only the object's
    // position.
    built_.reset();
}

// Works on a local Built and installs it at the end, so an exception on the way leaves the earlier
// result in place. No scene object is touched here; that is left to Awake.
void MapGeometry::Build() {
    auto built = std::make_unique<Built>();
    // Opaque pieces merge when they agree on unlit, emissive red, green and blue, and the cell in
    // x and z. The material is rebuilt from this key after the loop.
    std::map<std::tuple<bool, float, float, float, int, int>, Accumulator> opaque;
    auto addDrawn = [&](const MapPiece& p, const Mesh& mesh, const Matrix4& toMap) {
        Material m;
        m.unlit = p.unlit;
        m.emissive = p.emissive;
        // A see-through piece keeps a mesh of its own, because merged pieces could not be sorted
        // against each other.
        if (p.color.a < 0.999f) {
            Accumulator one;
            one.Append(mesh, toMap, p);
            m.transparent = true;
            built->draws.push_back(
                {std::make_shared<const Mesh>(std::move(one.vertices), std::move(one.indices)), m});
            return;
        }
        // The piece's origin picks the cell and the piece is not split, so a large one may reach
        // beyond it. With a cellSize of 32, x 40 and z -5 fall into cell (1, -1); floor keeps -5
        // apart from 5, which truncation would put together in cell 0.
        Vector3 centre = Vector3(toMap * Vector4(0, 0, 0, 1));
        auto key = std::make_tuple(p.unlit, p.emissive.r, p.emissive.g, p.emissive.b,
                                   static_cast<int>(std::floor(centre.x / cellSize)),
                                   static_cast<int>(std::floor(centre.z / cellSize)));
        opaque[key].Append(mesh, toMap, p);
    };

    // Copies of the pieces with water taken out and floor slabs put in, so the slabs are drawn and
    // made solid by the same loop as the rest.
    std::vector<MapPiece> all;
    all.reserve(pieces_.size());
    for (const MapPiece& p : pieces_) {
        if (p.shape != Shape::Water) {
            all.push_back(p);
            continue;
        }
        built->waters.push_back({p.name.empty() ? "Water " + std::to_string(built->waters.size()) : p.name,
                                 p.position, p.rotation, p.size, p.color, p.trigger, p.tag, p.layer});
        built->Grow(ShapeMatrix(p));
        if (p.floor) {
            // The floor lies under the volume in the volume's own frame.
            MapPiece floor;
            floor.name = p.name + " floor";
            Matrix4 pose = PoseOf(p.position, p.rotation);
            // The slab is 0.5 thick, so its centre sits 0.25 below the volume: with a height of 4
            // it is at -2.25 and its top at -2. The pose carries no scale, which keeps this offset
            // in metres.
            floor.position = Vector3(pose * Vector4(0, -p.size.y * 0.5f - 0.25f, 0, 1));
            floor.rotation = p.rotation;
            floor.size = {p.size.x, 0.5f, p.size.z};
            floor.color = p.floorColor;
            floor.shade = false;
            // The slab keeps the default tag and layer, so it joins the object's own collider and
            // not the group of the water piece.
            all.push_back(floor);
        }
    }

    for (const MapPiece& p : all) {
        Matrix4 toMap = ShapeMatrix(p);
        const Mesh* mesh = &UnitMesh(p.shape);
        Mesh custom;
        if (p.shape == Shape::Mesh) {
            custom = CustomMesh(p);
            mesh = &custom;
        }
        if (p.visible) addDrawn(p, *mesh, toMap);
        // Pieces that are only drawn stop here and add nothing to the bounds or the collision.
        if (!p.solid) continue;
        if (p.shape == Shape::Mesh) {
            // Custom vertices may lie outside the unit cube, so the bounds take them one by one
            // instead of calling Grow.
            for (const Vertex& v : custom.Vertices()) {
                Vector3 w = Vector3(toMap * Vector4(v.position, 1));
                built->local.min = built->any ? glm::min(built->local.min, w) : w;
                built->local.max = built->any ? glm::max(built->local.max, w) : w;
                built->any = true;
            }
        } else {
            built->Grow(toMap);
        }
        StaticMeshBuilder& solid = built->solids[{p.tag, p.layer}];
        if (p.shape == Shape::Box) {
            solid.AddBox(p.position, p.size, math::Euler(p.rotation));
        } else {
            std::vector<Vector3> positions;
            positions.reserve(mesh->Vertices().size());
            for (const Vertex& v : mesh->Vertices()) positions.push_back(v.position);
            std::vector<int> indices(mesh->Indices().begin(), mesh->Indices().end());
            solid.AddMesh(positions, indices, toMap);
        }
    }
    for (auto& [key, acc] : opaque) {
        Material m;
        m.unlit = std::get<0>(key);
        m.emissive = {std::get<1>(key), std::get<2>(key), std::get<3>(key), 1};
        built->draws.push_back(
            {std::make_shared<const Mesh>(std::move(acc.vertices), std::move(acc.indices)), m});
    }
    built_ = std::move(built);
}

// Needs the component's object to be in a scene, since colliders and renderers are created under
// it from the Built.
void MapGeometry::Awake() {
    if (!built_) Build();
    GameObject& self = gameObject();
    Scene& scene = self.scene();
    for (auto& [key, solid] : built_->solids) {
        const auto& [tag, layer] = key;
        // An empty tag or negative layer stands for the object's own. A group that comes out the
        // same as the object goes on it directly; others need a child, as an object has one tag
        // and one layer.
        bool own = (tag.empty() || tag == self.tag) && (layer < 0 || layer == self.layer());
        GameObject* host = &self;
        if (!own) {
            int l = layer < 0 ? self.layer() : layer;
            host = scene.CreateGameObject("Solid " + (tag.empty() ? self.tag : tag) + " " + std::to_string(l),
                                          &transform());
            host->tag = tag.empty() ? self.tag : tag;
            host->SetLayer(l);
        }
        auto* c = host->AddComponent<MeshCollider>();
        c->SetMesh(solid.vertices(), solid.indices());
        if (own) collider_ = c;
    }
    size_t n = 0;
    for (auto& d : built_->draws) {
        GameObject* child = scene.CreateGameObject("Mesh " + std::to_string(n++), &transform());
        child->SetLayer(self.layer());
        auto* r = child->AddComponent<MeshRenderer>();
        // The renderer receives the shared pointer, so clearing the draws below does not take the
        // mesh away from it.
        r->SetMesh(d.mesh);
        r->material = d.material;
        r->isStatic = true;
    }
    renderMeshes_ = n;
    for (auto& w : built_->waters) {
        GameObject* child = scene.CreateGameObject(w.name, &transform());
        child->tag = !w.tag.empty() ? w.tag : !waterTag.empty() ? waterTag : self.tag;
        child->SetLayer(w.layer >= 0 ? w.layer : waterLayer >= 0 ? waterLayer : self.layer());
        child->transform().SetLocalPosition(w.position);
        child->transform().SetLocalRotation(math::Euler(w.rotation));
        auto* box = child->AddComponent<BoxCollider>();
        box->SetSize(w.size);
        box->SetTrigger(w.trigger);
        auto* surface = child->AddComponent<MeshRenderer>();
        // The plane is raised by half the height to the top face of the volume: 2 above the centre
        // for a height of 4.
        surface->SetShape(MeshRenderer::Shape::Plane, {w.size.x, 1, w.size.z}, {0, w.size.y * 0.5f, 0});
        surface->material.color = w.color;
        surface->material.transparent = true;
        // Index is negative when no surface has this name; the water then gets 0, no texture.
        surface->material.surface = std::max(0, SurfaceTextures::Index("water"));
    }
    // The pieces stay for tools; the merged copies now belong to the renderers and colliders.
    built_->solids.clear();
    built_->draws.clear();
}

Bounds MapGeometry::WorldBounds() const {
    Bounds out;
    // With nothing solid and no water, the result is a box of no size at the object's position.
    if (!built_ || !built_->any) {
        out.min = out.max = transform().GetPosition();
        return out;
    }
    const Matrix4& m = transform().LocalToWorldMatrix();
    bool first = true;
    // All eight corners are transformed because the object may be rotated. The result encloses the
    // turned local box, so it can be larger than the geometry itself.
    for (int i = 0; i < 8; ++i) {
        Vector3 c((i & 1) ? built_->local.max.x : built_->local.min.x,
                  (i & 2) ? built_->local.max.y : built_->local.min.y,
                  (i & 4) ? built_->local.max.z : built_->local.min.z);
        Vector3 w = Vector3(m * Vector4(c, 1));
        out.min = first ? w : glm::min(out.min, w);
        out.max = first ? w : glm::max(out.max, w);
        first = false;
    }
    return out;
}

}  // namespace engine
