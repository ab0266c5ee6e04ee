/*
 * Draws a top or side picture of the scene's maps in a widget and keeps it lined up with a target.
 * Awake builds the child objects once; after that LateUpdate finds the target, bakes the picture
 * when it is missing or out of date, reports zone changes and lays the parts out, in that order
 * because each step uses the results of those before. Placement rests on UnitsPerMetre, ViewCentre
 * and TargetHeading, which Layout and WidgetPoint share, so that the map image and points placed
 * over it agree. Target and zone changes reach listeners from inside these steps.
 */
#include "engine/minimap/Minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/scenes/MapGeometry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiConfig.h"

namespace engine {

REGISTER_COMPONENT(Minimap);

namespace {

constexpr int kArrowPixels = 64;

// Anchors on the parent's corners with no extra size make the rect follow the parent's size.
RectTransform* Stretched(GameObject& g) {
    auto* rt = g.AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    return rt;
}

// Raycasts are off so that the minimap's pictures do not catch pointer events meant for other UI.
Image* PlainImage(GameObject& g, const Color& color) {
    auto* img = g.AddComponent<Image>();
    img->color = color;
    img->raycastTarget = false;
    return img;
}

// Names of maps whose minimap is gone: a new minimap draws over one of them, so a long run of
// matches keeps as many map pictures as minimaps ever lived at once.
std::vector<std::string>& FreeSpriteNames() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

void Minimap::Configure(ConfigReader& reader) {
    uiconfig::Enum(reader, "orientation", orientation, {"XZ", "XY"});
    reader.Field("viewRadius", viewRadius);
    reader.Field("pixelsPerMetre", pixelsPerMetre);
    reader.Field("rotateWithTarget", rotateWithTarget);
    reader.Field("wholeMap", wholeMap);
    reader.Field("targetTag", targetTag);
    reader.Field("backgroundColor", backgroundColor);
    reader.Field("mapTint", mapTint);
    reader.Field("targetColor", targetColor);
    reader.Field("targetIconSize", targetIconSize);
    reader.Field("frameColor", frameColor);
    reader.Field("frameWidth", frameWidth);
    // UnitsPerMetre divides by the radius, so zero would give no usable scale. A frame width of 0
    // is allowed and hides the frame.
    if (viewRadius <= 0) reader.Fail("viewRadius", "the view needs a radius above 0 metres");
    if (pixelsPerMetre <= 0) reader.Fail("pixelsPerMetre", "the map needs a resolution above 0");
    if (targetIconSize < 0) reader.Fail("targetIconSize", "a size cannot be negative");
    if (frameWidth < 0) reader.Fail("frameWidth", "a width cannot be negative");
}

// The counter grows only when no name is free: with map1 and map2 in use, destroying the first
// lets the next minimap draw over map1 instead of adding map3. The arrow sprite is shared by all
// minimaps and registered once.
void Minimap::Awake() {
    static int counter = 0;
    std::vector<std::string>& free = FreeSpriteNames();
    if (free.empty()) {
        spriteName_ = "engine/minimap/map" + std::to_string(++counter);
    } else {
        spriteName_ = free.back();
        free.pop_back();
    }
    SpriteLibrary& sprites = SpriteLibrary::Shared();
    if (!sprites.Has(kArrowSprite))
        sprites.RegisterProcedural(kArrowSprite, kArrowPixels, kArrowPixels,
                                   MinimapRaster::ArrowSprite(kArrowPixels));
    BuildParts();
}

// The map image is a child of the masked view, which cuts off what reaches past the widget. The
// arrow and frame are siblings of the view, so that mask does not apply to them.
void Minimap::BuildParts() {
    Scene& scene = gameObject().scene();
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();

    GameObject* background = scene.CreateGameObject("MinimapBackground", &transform());
    Stretched(*background);
    PlainImage(*background, backgroundColor);

    GameObject* view = scene.CreateGameObject("MinimapView", &transform());
    Stretched(*view);
    view->AddComponent<RectMask2D>();

    GameObject* image = scene.CreateGameObject("MinimapImage", &view->transform());
    image->AddComponent<RectTransform>();
    Image* mapImage = PlainImage(*image, mapTint);
    // Stays off until Bake has a picture to show.
    mapImage->SetEnabled(false);

    GameObject* arrow = scene.CreateGameObject("MinimapTarget", &transform());
    auto* arrowRect = arrow->AddComponent<RectTransform>();
    arrowRect->sizeDelta = {targetIconSize, targetIconSize};
    PlainImage(*arrow, targetColor)->sprite = kArrowSprite;
    arrow->SetActive(false);

    GameObject* frame = scene.CreateGameObject("MinimapFrame", &transform());
    Stretched(*frame);
    // One strip per side: left, right, bottom, top.
    const Vector2 mins[4] = {{0, 0}, {1, 0}, {0, 0}, {0, 1}};
    const Vector2 maxs[4] = {{0, 1}, {1, 1}, {1, 0}, {1, 1}};
    const Vector2 pivots[4] = {{0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0.5f, 1}};
    for (int i = 0; i < 4; ++i) {
        GameObject* edge = scene.CreateGameObject("Edge", &frame->transform());
        auto* rt = edge->AddComponent<RectTransform>();
        rt->anchorMin = mins[i];
        rt->anchorMax = maxs[i];
        rt->pivot = pivots[i];
        // The side strips have a fixed width and stretch in height, the other two the reverse.
        // Each pivot lies on the outer edge, so a frameWidth of 2 covers the 2 units just inside
        // the widget.
        rt->sizeDelta = i < 2 ? Vector2(frameWidth, 0) : Vector2(0, frameWidth);
        PlainImage(*edge, frameColor);
    }
    frame->SetActive(frameWidth > 0);

    // Under whatever the template puts on the widget (labels, marks).
    background->transform().SetSiblingIndex(0);
    view->transform().SetSiblingIndex(1);
    arrow->transform().SetSiblingIndex(2);
    frame->transform().SetSiblingIndex(3);
    background_ = background;
    view_ = view;
    arrow_ = arrow;
    frame_ = frame;
    mapImage_ = mapImage;
}

void Minimap::OnDestroy() {
    FreeSpriteNames().push_back(spriteName_);
}

// Prefers the first enabled minimap that follows a target; a whole-map one is returned only when
// there is no such minimap. Null when none is enabled.
Minimap* Minimap::Current() {
    Minimap* worldMap = nullptr;
    for (Minimap* m : GameObject::FindObjectsOfType<Minimap>()) {
        if (!m->enabled()) continue;
        if (!m->wholeMap) return m;
        if (!worldMap) worldMap = m;
    }
    return worldMap;
}

Transform* Minimap::target() const {
    GameObject* g = target_.Get();
    return g ? &g->transform() : nullptr;
}

// targetAddress_ remembers the last target even after its object is gone, and is only compared
// here. When a target was destroyed, target() is already null, so SetTarget(nullptr) would look
// like no change without it and listeners would never hear of the loss.
void Minimap::SetTarget(Transform* t) {
    Transform* current = target();
    if (t == current && t == targetAddress_) return;
    target_ = t ? &t->gameObject() : nullptr;
    targetAddress_ = t;
    // Makes TrackZone report the zone of the new target even if the old one stood in the same
    // zone.
    zoneIndex_ = -1;
    // Listeners may add or remove listeners while being called, so the loop runs over a copy. The
    // id check skips those removed by an earlier call, and ones added meanwhile wait for the next
    // change.
    auto snapshot = listeners_;
    for (const Listener& l : snapshot) {
        bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                 [&](const Listener& x) { return x.id == l.id; });
        if (still && l.onTarget) l.onTarget(t);
    }
}

// Both kinds of listener share one list and one id counter, so RemoveListener needs only the id.
// The callback of the other kind stays null, and callers test for that.
Minimap::ListenerId Minimap::AddTargetChangedListener(TargetListener listener) {
    listeners_.push_back({nextId_, std::move(listener), nullptr});
    return nextId_++;
}

Minimap::ListenerId Minimap::AddZoneEnteredListener(ZoneListener listener) {
    listeners_.push_back({nextId_, nullptr, std::move(listener)});
    return nextId_++;
}

void Minimap::RemoveListener(ListenerId id) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
        listeners_.end());
}

// The old index means nothing in the new list. Clearing it also makes the next TrackZone report
// the target's zone as entered, even if that zone was in both lists.
void Minimap::SetZones(std::vector<MinimapZone> zones) {
    zones_ = std::move(zones);
    zoneIndex_ = -1;
}

const MinimapZone* Minimap::currentZone() const {
    return zoneIndex_ >= 0 && zoneIndex_ < static_cast<int>(zones_.size()) ? &zones_[zoneIndex_] : nullptr;
}

// Where zones overlap the smallest wins, so a room of 50 cubic metres inside a hall of 2000 is the
// one found. On equal volumes the earlier zone stays; outside all zones the result is null.
const MinimapZone* Minimap::ZoneAt(const Vector3& world) const {
    const MinimapZone* best = nullptr;
    for (const MinimapZone& z : zones_)
        if (z.Contains(world) && (!best || z.Volume() < best->Volume())) best = &z;
    return best;
}

// Switches only the parts, so target following and zone reports go on while the minimap is hidden.
// The arrow also needs a target and the frame a width above 0.
void Minimap::SetVisible(bool visible) {
    visible_ = visible;
    if (GameObject* g = background_.Get()) g->SetActive(visible);
    if (GameObject* g = view_.Get()) g->SetActive(visible);
    if (GameObject* g = arrow_.Get()) g->SetActive(visible && target());
    if (GameObject* g = frame_.Get()) g->SetActive(visible && frameWidth > 0);
}

void Minimap::LateUpdate() {
    FollowTag();
    // A map that has been destroyed makes the picture out of date, as does a change of
    // orientation.
    for (const Ref<MapGeometry>& from : bakedFrom_)
        if (!from) baked_ = false;
    if (orientation != bakedOrientation_) baked_ = false;
    if (!baked_) Bake();
    TrackZone();
    Layout();
}

// A living target is kept, even one that does not carry the tag. A lost one is first reported as
// null, so listeners can let go of it before a replacement is announced.
void Minimap::FollowTag() {
    if (target()) return;
    if (targetAddress_) SetTarget(nullptr);
    if (targetTag.empty()) return;
    if (GameObject* g = GameObject::FindWithTag(targetTag)) SetTarget(&g->transform());
}

void Minimap::Bake() {
    std::vector<MapGeometry*> maps = GameObject::FindObjectsOfType<MapGeometry>();
    bakedFrom_.assign(maps.begin(), maps.end());
    // baked_ stays false here, so each LateUpdate looks again until a map exists.
    if (maps.empty()) {
        picture_ = {};
        if (Image* img = mapImage_.Get()) img->SetEnabled(false);
        return;
    }
    // Set before drawing, so a map with nothing to draw is warned about once and not baked again
    // every frame.
    baked_ = true;
    bakedOrientation_ = orientation;
    MinimapRaster::Options options;
    options.orientation = orientation;
    options.pixelsPerMetre = pixelsPerMetre;
    std::vector<MinimapSurface> surfaces;
    bool first = true;
    for (MapGeometry* map : maps) {
        Bounds b = map->WorldBounds();
        // The first map sets the region and later ones widen it: maps spanning 0 to 10 and 20 to
        // 30 on an axis give 0 to 30. Starting from the default bounds could pull in space that
        // belongs to no map.
        options.region.min = first ? b.min : glm::min(options.region.min, b.min);
        options.region.max = first ? b.max : glm::max(options.region.max, b.max);
        first = false;
        std::vector<MinimapSurface> more = MinimapRaster::SurfacesOf(map->gameObject());
        surfaces.insert(surfaces.end(), more.begin(), more.end());
    }
    picture_ = MinimapRaster::Bake(surfaces, options);
    if (picture_.empty()) {
        Log::Warn("minimap: the map has nothing to draw");
        return;
    }
    SpriteLibrary::Shared().RegisterProcedural(spriteName_, picture_.width, picture_.height, picture_.rgba);
    if (Image* img = mapImage_.Get()) {
        img->sprite = spriteName_;
        img->SetEnabled(true);
    }
}

// Reports a zone only when the index changes. Leaving for open ground calls no listener but stores
// -1, so coming back into the same zone counts as entering again.
void Minimap::TrackZone() {
    Transform* t = target();
    if (!t) {
        zoneIndex_ = -1;
        return;
    }
    const MinimapZone* zone = ZoneAt(t->GetPosition());
    int index = zone ? static_cast<int>(zone - zones_.data()) : -1;
    if (index == zoneIndex_) return;
    zoneIndex_ = index;
    if (!zone) return;
    // Copied: a listener may replace the zones.
    const MinimapZone entered = *zone;
    auto snapshot = listeners_;
    for (const Listener& l : snapshot) {
        bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                 [&](const Listener& x) { return x.id == l.id; });
        if (still && l.onZone) l.onZone(entered);
    }
}

// Canvas units per metre, from the tighter side so the wanted area fits. A 200 by 160 widget with
// viewRadius 40 gives 160 / 80 = 2; in whole-map mode a 100 by 50 metre picture in a 200 by 200
// widget gives min(2, 4) = 2.
float Minimap::UnitsPerMetre() const {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return 1;
    UiRect r = rt->rect();
    Vector2 extent = picture_.extent();
    if (wholeMap && extent.x > 0 && extent.y > 0)
        return std::max(std::min(r.width / extent.x, r.height / extent.y), 0.f);
    return std::max(std::min(r.width, r.height), 0.f) / (2 * viewRadius);
}

// Without a target, or in whole-map mode, the view is centred on the middle of the picture.
Vector2 Minimap::ViewCentre() const {
    Transform* t = target();
    if (t && !wholeMap) return MapPoint(t->GetPosition());
    return picture_.origin + picture_.extent() * 0.5f;
}

// Degrees clockwise from map up: a forward of (1, 0) on the plane gives 90. A target looking
// straight along the view axis has no direction on the plane, so the heading is 0.
float Minimap::TargetHeading() const {
    Transform* t = target();
    if (!t) return 0;
    Vector2 f = minimap::PlanePoint(t->Forward(), orientation);
    if (glm::length(f) < 1e-5f) return 0;
    return std::atan2(f.x, f.y) * math::kRad2Deg;
}

// Gives the offset from the widget's centre in canvas units. At heading 90 and 2 units per metre,
// a point 10 metres ahead starts as (20, 0) and turns to (0, 20), straight up.
Vector2 Minimap::WidgetPoint(const Vector3& world) const {
    Vector2 d = (MapPoint(world) - ViewCentre()) * UnitsPerMetre();
    if (!rotateWithTarget || wholeMap) return d;
    // The map turns counter-clockwise by the heading, so the target faces up.
    float a = TargetHeading() * math::kDeg2Rad;
    return Vector2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

void Minimap::Layout() {
    const float heading = TargetHeading();
    const bool turning = rotateWithTarget && !wholeMap;
    if (GameObject* arrow = arrow_.Get()) {
        Transform* t = target();
        bool show = visible_ && t;
        if (arrow->activeSelf() != show) arrow->SetActive(show);
        // Either the map turns or the arrow does. The minus sign is there because positive z
        // angles turn counter-clockwise while the heading is clockwise.
        arrow->transform().SetLocalEulerAngles({0, 0, turning ? 0 : -heading});
        if (auto* rt = arrow->GetComponent<RectTransform>()) {
            rt->sizeDelta = {targetIconSize, targetIconSize};
            // In a following view the target is the view's centre, so the arrow stays at zero;
            // only the whole map needs its real place.
            rt->anchoredPosition = t && wholeMap ? WidgetPoint(t->GetPosition()) : Vector2(0);
        }
    }
    Image* img = mapImage_.Get();
    if (!img || picture_.empty()) return;
    auto* rt = img->gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    // The image turns and scales about the point under the view's centre.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = picture_.extent() * UnitsPerMetre();
    // With the anchors and position at the widget's centre, this pivot puts the view's centre
    // there. It may change each frame as the target moves, which is what scrolls the map.
    rt->pivot = picture_.Normalized(ViewCentre());
    img->transform().SetLocalEulerAngles({0, 0, turning ? heading : 0});
}

}  // namespace engine
