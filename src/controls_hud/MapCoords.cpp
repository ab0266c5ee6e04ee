/*
 * Shows the rounded plane coordinates of a minimap's target on the Text of the same object. Attach
 * takes the map and its current target and registers a listener that swaps the target later;
 * Detach undoes this when disabled. LateUpdate does the writing, and clearing written_ forces the
 * next write even if the position is unchanged.
 */
#include "controls_hud/MapCoords.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(MapCoords);

void MapCoords::Configure(engine::ConfigReader& reader) {
    reader.Reference("minimap", minimap);
}

void MapCoords::Awake() {
    label_ = gameObject().GetComponent<engine::Text>();
}

void MapCoords::OnEnable() {
    Attach();
}

void MapCoords::OnDisable() {
    Detach();
}

// Halves round away from zero: a plane point (12.5, -30.4) gives "X:13,Y:-30".
std::string MapCoords::Format(const engine::Vector3& position, engine::MinimapOrientation orientation) {
    engine::Vector2 p = engine::minimap::PlanePoint(position, orientation);
    return "X:" + std::to_string(std::lround(p.x)) + ",Y:" + std::to_string(std::lround(p.y));
}

engine::Transform* MapCoords::target() const {
    engine::GameObject* g = target_.Get();
    return g ? &g->transform() : nullptr;
}

void MapCoords::Attach() {
    if (attached_) return;
    engine::Minimap* map = minimap ? minimap.Get() : engine::Minimap::Current();
    if (!map) return;
    attached_ = map;
    engine::Transform* t = map->target();
    target_ = t ? &t->gameObject() : nullptr;
    written_ = false;
    // The listener captures this, so Detach has to remove it by listener_ while the map still
    // exists.
    listener_ = map->AddTargetChangedListener([this](engine::Transform* changed) {
        target_ = changed ? &changed->gameObject() : nullptr;
        written_ = false;
    });
}

void MapCoords::Detach() {
    if (engine::Minimap* map = attached_.Get()) map->RemoveListener(listener_);
    attached_ = nullptr;
    listener_ = 0;
}

void MapCoords::LateUpdate() {
    if (!attached_) {
        // The map is gone or was not found yet: Detach clears the old listener id before Attach
        // looks again.
        Detach();
        Attach();
    }
    engine::Minimap* map = attached_.Get();
    engine::Transform* t = target();
    engine::Text* label = label_.Get();
    if (!map || !t || !label) return;
    const engine::Vector3 position = t->GetPosition();
    if (written_ && position == lastPosition_ && map->orientation == lastOrientation_) return;
    label->text = Format(position, map->orientation);
    written_ = true;
    lastPosition_ = position;
    lastOrientation_ = map->orientation;
}
