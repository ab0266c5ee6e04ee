#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCollider;

// One piece of a map's static geometry, in the MapGeometry object's space.
struct MapPiece {
    enum class Shape { Box, Ramp, Cylinder, Sphere, Plane, Mesh, Water };

    Shape shape = Shape::Box;
    std::string name;
    Vector3 position{0, 0, 0};
    // Euler degrees (pitch, yaw, roll).
    Vector3 rotation{0, 0, 0};
    // Full extents, as MeshRenderer sizes its shapes; for a Mesh piece a scale of its vertices.
    Vector3 size{1, 1, 1};
    Color color;
    // Surface texture (SurfaceTextures::Index, 0 none): the piece's own "surface", else the one
    // the map's "surfaces" table gives its palette colour.
    int surface = 0;
    Color emissive{0, 0, 0, 1};
    bool unlit = false;
    // Solid pieces go into the collision mesh; visible ones are drawn.
    bool solid = true;
    bool visible = true;
    // Darker towards the bottom of side faces, so stacked shapes read apart.
    bool shade = true;
    // Empty / negative: the MapGeometry object's own tag and layer.
    std::string tag;
    int layer = -1;
    // Mesh pieces: vertices and three indices per triangle, front faces wound clockwise when seen
    // from their front (the side that is drawn; collision is two-sided).
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    // Water pieces: the volume is `size` around `position`, its surface the top face.
    bool trigger = true;
    bool floor = true;
    Color floorColor{0.42f, 0.38f, 0.3f, 1};
};

// The static geometry of a map as one component: a list of pieces (boxes, ramps, cylinders,
// spheres, planes, triangle meshes, water volumes). When it wakes it makes
//   - one MeshCollider on its own object holding every solid piece of its own tag and layer:
//     one bounding-volume hierarchy for the whole map;
//   - one child "Solid <tag> <layer>" with its own MeshCollider per other tag and layer pieces use;
//   - children "Mesh <n>" drawing the visible pieces merged into one mesh per material and per
//     cell of `cellSize` metres (so the renderer still culls by distance); transparent pieces
//     are drawn one by one, for sorting;
//   - per Water piece a child "Water <n>" with the piece's tag and layer, else waterTag and
//     waterLayer, else the object's own, holding a BoxCollider filling the volume (a trigger
//     unless asked otherwise) and a transparent surface, plus a solid floor slab just under the
//     volume so a shot through the surface reaches the bottom.
// Content fields: "palette" (name -> colour), "surfaces" (palette name -> surface texture name), "cellSize",
// "navigation", "pieces" (a list of piece objects with the fields of MapPiece: shape ("Box", "Ramp",
// "Cylinder", "Sphere", "Plane", "Mesh", "Water"), name, position, rotation, size, color (a colour or a
// palette name), surface, emissive, unlit, solid, visible, shade, tag, layer, vertices, triangles, trigger,
// floor, floorColor), "waterTag", "waterLayer" (a number or a name).
class MapGeometry : public Component {
public:
    float cellSize = 32;
    // Tag and layer of the water volumes whose pieces name none; empty / negative: the object's own.
    std::string waterTag;
    int waterLayer = -1;
    // The scene's navigation mesh is built from this geometry when the scene loads (off for
    // scenery nobody walks, such as a menu backdrop).
    bool navigation = true;

    ~MapGeometry() override;
    void Configure(ConfigReader& reader) override;
    void Awake() override;

    // Replaces the pieces (code-built maps, tools); takes effect when the component wakes.
    void SetPieces(std::vector<MapPiece> pieces);
    const std::vector<MapPiece>& pieces() const { return pieces_; }

    // The collider of every solid piece of the object's own tag and layer; null before waking.
    MeshCollider* collider() const { return collider_; }
    // World-space box around every solid piece (and water volume): the playable space. Scenery
    // that is only drawn stays out of it.
    Bounds WorldBounds() const;
    size_t renderMeshCount() const { return renderMeshes_; }

private:
    struct Built;
    void Build();

    std::vector<MapPiece> pieces_;
    std::unique_ptr<Built> built_;
    MeshCollider* collider_ = nullptr;
    size_t renderMeshes_ = 0;
};

}  // namespace engine
