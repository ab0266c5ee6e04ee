#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

class GameObject;

// Lets pointers reach 3D objects, as widgets do. On an object with a Camera: a pointer that hits
// no UI graphic is cast from that camera through the pointer into the scene, and the nearest
// solid collider hit on `eventMask` (triggers are passed through) receives the pointer events
// (down, up, click, drag, enter, exit) on its object or the nearest parent that handles them.
// The UI always comes first, and UiEventSystem::IsPointerOverUi stays false over 3D objects, so
// game input that ignores touches on widgets is not fooled. A scene without one gets no 3D
// pointer events.
class PhysicsRaycaster : public Component {
public:
    int eventMask = Physics::kDefaultRaycastLayers;
    float maxDistance = 200;

    ~PhysicsRaycaster() override;
    // Fields: eventMask (layer bits), maxDistance (metres, above 0).
    void Configure(ConfigReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;

    // The object whose collider lies under `screen` (UI pixels: origin top-left, y down); null
    // when nothing is hit or the object has no Camera.
    GameObject* Raycast(const Vector2& screen) const;

    // The hit of the enabled raycasters, asked in the order their cameras draw, last first.
    static GameObject* RaycastAny(const Vector2& screen);
};

}  // namespace engine
