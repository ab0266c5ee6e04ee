/*
 * Shows a zone's name by listening to a minimap and running a pair of tweens on the label's
 * opacity. Attach and Detach manage the listener, OnZoneEntered sets text and colour, and FadeIn
 * starts both tweens. LateUpdate retries a missing minimap and copies the label's state to the
 * shadow text.
 */
#include "controls_hud/DynamicWorldName.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "match/MapZone.h"

REGISTER_COMPONENT(DynamicWorldName);

void DynamicWorldName::Configure(engine::ConfigReader& reader) {
    reader.Reference("minimap", minimap);
    reader.Reference("shadow", shadow);
    reader.Field("fadeInDuration", fadeInDuration);
    reader.Field("hideDelay", hideDelay);
    reader.Field("fadeOutDuration", fadeOutDuration);
    reader.Field("showOnStart", showOnStart);
    if (fadeInDuration < 0) reader.Fail("fadeInDuration", "a duration cannot be negative");
    if (hideDelay < 0) reader.Fail("hideDelay", "a delay cannot be negative");
    if (fadeOutDuration < 0) reader.Fail("fadeOutDuration", "a duration cannot be negative");
}

// The label starts invisible, and so does its shadow, until the first FadeIn.
void DynamicWorldName::Awake() {
    label_ = gameObject().GetComponent<engine::Text>();
    if (engine::Text* label = label_.Get()) label->color.a = 0;
    SyncShadow();
}

void DynamicWorldName::SyncShadow() {
    engine::Text* label = label_.Get();
    engine::Text* under = shadow.Get();
    if (!label || !under) return;
    // The shadow's own opacity is recorded once, before it is overwritten; multiplying the live
    // value each frame would shrink it to nothing. With an own opacity of 0.6 and the label at 0.5
    // the shadow gets 0.3.
    if (shadowSeen_ != under) {
        shadowSeen_ = under;
        shadowAlpha_ = under->color.a;
    }
    under->text = label->text;
    under->color.a = label->color.a * shadowAlpha_;
}

void DynamicWorldName::OnEnable() {
    Attach();
}

void DynamicWorldName::OnDisable() {
    Detach();
    fadeIn_.Kill();
    fadeOut_.Kill();
}

void DynamicWorldName::Start() {
    if (!showOnStart) return;
    if (engine::Minimap* map = attached_.Get(); map && map->currentZone())
        OnZoneEntered(*map->currentZone());
    else
        FadeIn();
}

void DynamicWorldName::LateUpdate() {
    // Covers a minimap that appears late or goes away; Detach first clears the old listener id.
    if (!attached_) {
        Detach();
        Attach();
    }
    SyncShadow();
}

// Absolute scales keep mirrored zones from getting negative sizes: size 3 at scale -2 gives 6.
std::vector<engine::MinimapZone> DynamicWorldName::SceneZones() {
    std::vector<engine::MinimapZone> zones;
    for (MapZone* z : engine::GameObject::FindObjectsOfType<MapZone>()) {
        if (!z->enabled()) continue;
        const engine::Transform& t = z->transform();
        const engine::Vector3 scale = t.GetLossyScale();
        zones.push_back({z->zoneName, z->color, t.GetPosition(), t.GetRotation(),
                         z->size * engine::Vector3(std::abs(scale.x), std::abs(scale.y), std::abs(scale.z))});
    }
    return zones;
}

void DynamicWorldName::Attach() {
    if (attached_) return;
    engine::Minimap* map = minimap ? minimap.Get() : engine::Minimap::Current();
    if (!map) return;
    attached_ = map;
    // Zones already set on the minimap are left as they are.
    if (map->zones().empty()) map->SetZones(SceneZones());
    listener_ = map->AddZoneEnteredListener([this](const engine::MinimapZone& zone) { OnZoneEntered(zone); });
}

void DynamicWorldName::Detach() {
    if (engine::Minimap* map = attached_.Get()) map->RemoveListener(listener_);
    attached_ = nullptr;
    listener_ = 0;
}

void DynamicWorldName::OnZoneEntered(const engine::MinimapZone& zone) {
    engine::Text* label = label_.Get();
    if (!label) return;
    label->text = zone.name;
    // Keeps the current alpha, since opacity belongs to FadeIn.
    label->color = engine::Color{zone.color.r, zone.color.g, zone.color.b, label->color.a};
    FadeIn();
}

// Both tweens start now, the second waiting out hideDelay: by default the name is full at 0.5 s,
// starts fading at 3 s and is gone at 4 s. Both old tweens are killed, or a pending fade-out would
// hide the new name early.
void DynamicWorldName::FadeIn() {
    engine::Text* label = label_.Get();
    if (!label) return;
    fadeIn_.Kill();
    fadeOut_.Kill();
    label->color.a = 0;
    fadeIn_ = engine::DOFade(*label, 1, fadeInDuration).SetEase(engine::Ease::OutCirc);
    fadeOut_ = engine::DOFade(*label, 0, fadeOutDuration).SetDelay(hideDelay).SetEase(engine::Ease::OutCirc);
}
