#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/minimap/MinimapOrientation.h"
#include "engine/minimap/MinimapRaster.h"
#include "engine/minimap/MinimapZone.h"

namespace engine {

class GameObject;
class Image;
class MapGeometry;
class RectTransform;

// A minimap widget on a UI object: the static geometry of the loaded map seen from above (every
// MapGeometry of the loaded scenes, drawn once into a sprite when first needed, and again after
// Rebake, a change of orientation, or once the geometry it was drawn from is gone), scrolled so its target
// sits at the centre of the widget's rect, with an arrow for the target's position and facing. The map is
// either fixed with north up (the arrow turns) or, with `rotateWithTarget`, turned so the target always faces
// up. With `wholeMap` it is the world map instead: the whole picture fitted into the rect and the arrow
// moving over it.
//
// Parts it makes under its object when it wakes: "MinimapBackground" (plain backdrop),
// "MinimapView" (clips the map to the rect) holding "MinimapImage", "MinimapTarget" (the
// arrow) and "MinimapFrame" (the border). SetVisible hides or shows them; tracking and zone reports go on
// while hidden.
//
// Target: set by SetTarget, or, while it has none (or its target was destroyed), the first
// active object tagged `targetTag` (the player's body, which may be replaced when he respawns).
// Every change of target, including to none, is reported to the target listeners.
//
// Zones: named regions given by SetZones. After each frame's movement (LateUpdate) the zone
// holding the target is found (the smallest where zones overlap); when it differs from the last
// one and is not "none", the zone listeners hear of it. Leaving every zone reports nothing, so
// walking out of a zone and back in reports it again.
//
// Listeners are called on the main thread from SetTarget or LateUpdate; a listener may remove
// itself or others meanwhile.
class Minimap : public Component {
public:
    MinimapOrientation orientation = MinimapOrientation::XZ;
    // Metres from the centre of the rect to its nearer edge.
    float viewRadius = 30;
    float pixelsPerMetre = 4;
    bool rotateWithTarget = false;
    // The world map: the whole map fitted into the rect, north up, the arrow moving over it
    // (viewRadius and rotateWithTarget are not used).
    bool wholeMap = false;
    std::string targetTag = "Player";
    Color backgroundColor{0.07f, 0.09f, 0.11f, 0.72f};
    Color mapTint{1, 1, 1, 0.92f};
    Color targetColor{1.f, 0.86f, 0.25f, 1};
    // Side of the arrow in canvas units.
    float targetIconSize = 22;
    // A border around the widget; none when 0 wide.
    Color frameColor{0.92f, 0.94f, 0.96f, 0.85f};
    float frameWidth = 3;

    using ListenerId = int;
    using TargetListener = std::function<void(Transform*)>;
    using ZoneListener = std::function<void(const MinimapZone&)>;

    // Fields: orientation ("XZ" or "XY", or 0 / 1), viewRadius, pixelsPerMetre,
    // rotateWithTarget, wholeMap, targetTag, backgroundColor, mapTint, targetColor, targetIconSize,
    // frameColor, frameWidth.
    void Configure(ConfigReader& reader) override;
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // The first active, enabled minimap of the loaded scenes, else the first such world map;
    // null when there is neither.
    static Minimap* Current();

    Transform* target() const;
    void SetTarget(Transform* target);
    ListenerId AddTargetChangedListener(TargetListener listener);
    ListenerId AddZoneEnteredListener(ZoneListener listener);
    void RemoveListener(ListenerId id);

    void SetZones(std::vector<MinimapZone> zones);
    const std::vector<MinimapZone>& zones() const { return zones_; }
    // The zone last entered while the target is still in it; null outside every zone.
    const MinimapZone* currentZone() const;
    // The smallest zone holding `world`; null when none does.
    const MinimapZone* ZoneAt(const Vector3& world) const;

    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible);
    void ToggleVisible() { SetVisible(!visible_); }

    // Draws the map again on the next frame (after the geometry changed).
    void Rebake() { baked_ = false; }
    const MinimapPicture& picture() const { return picture_; }
    // The sprite name the map is drawn under; a later minimap reuses it once this one is gone.
    const std::string& spriteName() const { return spriteName_; }

    // Map coordinates of a world point (see MinimapOrientation).
    Vector2 MapPoint(const Vector3& world) const { return minimap::PlanePoint(world, orientation); }
    // The target's heading in degrees, clockwise from map up (0 facing map up, 90 facing map
    // right); 0 without a target.
    float TargetHeading() const;
    // Where a world point shows, in the widget's local canvas units from its centre (x right,
    // y up), given the current target and rotation.
    Vector2 WidgetPoint(const Vector3& world) const;

    static constexpr const char* kArrowSprite = "engine/minimap/arrow";

private:
    struct Listener {
        ListenerId id;
        TargetListener onTarget;
        ZoneListener onZone;
    };
    void BuildParts();
    void Bake();
    void FollowTag();
    void TrackZone();
    void Layout();
    float UnitsPerMetre() const;
    Vector2 ViewCentre() const;

    Ref<GameObject> target_;
    Transform* targetAddress_ = nullptr;
    std::vector<Listener> listeners_;
    ListenerId nextId_ = 1;
    std::vector<MinimapZone> zones_;
    int zoneIndex_ = -1;
    bool visible_ = true;
    bool baked_ = false;
    MinimapPicture picture_;
    std::vector<Ref<MapGeometry>> bakedFrom_;
    MinimapOrientation bakedOrientation_ = MinimapOrientation::XZ;
    std::string spriteName_;
    Ref<GameObject> background_, view_, arrow_, frame_;
    Ref<Image> mapImage_;
};

}  // namespace engine
