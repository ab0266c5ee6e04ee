/*
 * Turns a scene's collision shapes into triangles and boxes for its navigation mesh, and makes
 * that mesh current. Load returns early when the named mesh is already current; otherwise Collect
 * walks the scene from its roots, and one NavMeshGeometry gathers world-space shapes from map
 * pieces and from loose box colliders. Cover spots are built last because they depend on the new
 * mesh. Wanted is a separate question that the caller asks before Load.
 */
#include "engine/scenes/MapNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/ai/AISystem.h"
#include "engine/ai/NavMesh.h"
#include "engine/ai/NavigationSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scenes/MapGeometry.h"

namespace engine {

namespace {

using Shape = MapPiece::Shape;

// A triangle facing `outward` whatever order its corners come in.
void AddFacing(NavMeshGeometry& g, const Vector3& a, const Vector3& b, const Vector3& c,
               const Vector3& outward) {
    // The cross product gives the normal of a, b, c; when it points against `outward`, swapping b
    // and c turns the triangle round. A triangle without area gives 0 and keeps its order.
    if (glm::dot(glm::cross(b - a, c - a), outward) >= 0)
        g.AddTriangle(a, b, c);
    else
        g.AddTriangle(a, c, b);
}

// The wedge of a ramp: its slope from the front bottom edge (-Z) to the back top edge (+Z), its
// back and its sides, over solid steps so the hollow under a tall slope is not walkable.
void AddRamp(NavMeshGeometry& g, const Vector3& center, const Vector3& half, const Quaternion& q) {
    auto at = [&](float x, float y, float z) { return center + q * Vector3(x, y, z); };
    const Vector3 fl = at(-half.x, -half.y, -half.z), fr = at(half.x, -half.y, -half.z);
    const Vector3 bl = at(-half.x, -half.y, half.z), br = at(half.x, -half.y, half.z);
    const Vector3 tl = at(-half.x, half.y, half.z), tr = at(half.x, half.y, half.z);
    // At right angles to the slope direction (0, half.y, half.z): the dot product is half.y *
    // half.z - half.y * half.z = 0. It points up and towards the low front edge.
    const Vector3 slopeNormal = q * glm::normalize(Vector3(0, half.z, -half.y));
    AddFacing(g, fl, fr, tr, slopeNormal);
    AddFacing(g, fl, tr, tl, slopeNormal);
    const Vector3 back = q * Vector3(0, 0, 1), right = q * Vector3(1, 0, 0);
    AddFacing(g, bl, br, tr, back);
    AddFacing(g, bl, tr, tl, back);
    AddFacing(g, fr, br, tr, right);
    AddFacing(g, fl, bl, tl, -right);

    const float length = 2 * half.z;
    // Rounded up, so no step is longer than half a metre: a 4.2 m ramp gets 9 steps.
    const int steps = std::max(1, static_cast<int>(std::ceil(length * MapNavigation::kRampStepsPerMetre)));
    // Each step's top stays under the slope at its low end, so the slope remains the surface.
    constexpr float kUnderSlope = 0.05f;
    for (int i = 0; i < steps; ++i) {
        const float z0 = -half.z + length * i / steps, z1 = -half.z + length * (i + 1) / steps;
        // The slope's height at the step's low end z0, less the margin. On a ramp 2 m high and 4 m
        // long, step 4 starts at z0 = 0, so its top is -1 + 2 * 2 / 4 - 0.05 = -0.05.
        const float top = -half.y + 2 * half.y * (z0 + half.z) / length - kUnderSlope;
        // The first step starts where the slope has no height, so its top falls below the base and
        // it is dropped.
        if (top <= -half.y) continue;
        // The box reaches from the base to `top`: with -1 and -0.05, its centre is at -0.525 and
        // its half height is 0.475.
        const Vector3 stepCenter(0, (top - half.y) / 2, (z0 + z1) / 2);
        const Vector3 stepHalf(half.x, (top + half.y) / 2, (z1 - z0) / 2);
        g.AddBox(center + q * stepCenter, stepHalf, q);
    }
}

// `solid` decides here and `visible` is not asked, so an invisible blocking piece still shapes the
// mesh.
void AddPiece(NavMeshGeometry& g, const MapPiece& p, const Transform& space) {
    if (!p.solid || p.shape == Shape::Water) return;
    const Vector3 scale = space.GetLossyScale();
    const Vector3 center = space.TransformPoint(p.position);
    const Quaternion q = space.GetRotation() * math::Euler(p.rotation);
    // Sizes are full extents while AddBox and AddRamp work from the centre outwards, hence the
    // half.
    const Vector3 half = p.size * scale * 0.5f;
    switch (p.shape) {
        case Shape::Ramp:
            AddRamp(g, center, half, q);
            break;
        case Shape::Plane: {
            auto at = [&](float x, float z) { return center + q * Vector3(x, 0, z); };
            const Vector3 up = q * math::kUp;
            AddFacing(g, at(-half.x, -half.z), at(half.x, -half.z), at(half.x, half.z), up);
            AddFacing(g, at(-half.x, -half.z), at(half.x, half.z), at(-half.x, half.z), up);
            break;
        }
        case Shape::Mesh: {
            // Pieces wind their front faces clockwise; the navigation mesh wants them the other way.
            std::vector<int> indices;
            indices.reserve(p.triangles.size());
            // Corners 0, 1, 2 become 0, 2, 1. The i + 2 bound leaves out an incomplete triple at
            // the end of the list.
            for (size_t i = 0; i + 2 < p.triangles.size(); i += 3)
                indices.insert(indices.end(), {p.triangles[i], p.triangles[i + 2], p.triangles[i + 1]});
            std::vector<Vector3> vertices;
            vertices.reserve(p.vertices.size());
            for (const Vector3& v : p.vertices) vertices.push_back(v * p.size);
            // Applied right to left: the piece's rotation, its position, then the map object's
            // transform. The piece's size is not in the matrix because the vertices were scaled by
            // it above.
            const Matrix4 toWorld = space.LocalToWorldMatrix() * glm::translate(Matrix4(1), p.position) *
                                    glm::mat4_cast(math::Euler(p.rotation));
            g.AddMesh(vertices, indices, toWorld);
            break;
        }
        default:
            // Boxes, and cylinders and spheres by the box around them.
            g.AddBox(center, half, q);
            break;
    }
}

// The walk starts at the object itself, so a collider on the MapGeometry's own object counts as
// under it too.
bool UnderMapGeometry(const GameObject& g) {
    for (const Transform* t = &g.transform(); t; t = t->GetParent())
        if (t->gameObject().GetComponent<MapGeometry>()) return true;
    return false;
}

}  // namespace

bool MapNavigation::Wanted(Scene& scene) {
    for (GameObject* root : scene.Roots())
        for (MapGeometry* map : root->GetComponentsInChildren<MapGeometry>())
            if (map->navigation) return true;
    return false;
}

// Pieces are read from the MapGeometry data, not from the colliders made of it, so ramps and
// meshes keep their exact shape.
NavMeshGeometry MapNavigation::Collect(Scene& scene) {
    NavMeshGeometry geometry;
    for (GameObject* root : scene.Roots()) {
        for (MapGeometry* map : root->GetComponentsInChildren<MapGeometry>())
            for (const MapPiece& piece : map->pieces()) AddPiece(geometry, piece, map->transform());
        for (BoxCollider* box : root->GetComponentsInChildren<BoxCollider>()) {
            // A box with a rigidbody can move away, and a trigger blocks nobody, so neither may
            // leave a mark in a fixed mesh.
            if (box->isTrigger() || box->attachedRigidbody() || !box->enabled()) continue;
            // Boxes below a MapGeometry, such as the ones it makes for water, are represented by
            // its pieces or left out on purpose; adding them here would fill the basins.
            if (UnderMapGeometry(box->gameObject())) continue;
            const Transform& t = box->transform();
            geometry.AddBox(t.TransformPoint(box->center()), box->size() * t.GetLossyScale() * 0.5f,
                            t.GetRotation());
        }
    }
    return geometry;
}

// The match is by name alone: while `mapName` is current, changes to the scene's geometry do not
// lead to a new mesh. If LoadNavMesh throws, BuildCover is not reached.
NavMesh& MapNavigation::Load(const std::string& mapName, Scene& scene) {
    NavigationSystem& navigation = NavigationSystem::Get();
    if (NavMesh* current = navigation.navMesh(); current && navigation.navMeshName() == mapName)
        return *current;
    NavMesh& mesh = navigation.LoadNavMesh(mapName, Collect(scene));
    AISystem::Get().BuildCover();
    return mesh;
}

}  // namespace engine
