#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/minimap/Minimap.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
}

// The zone name on a HUD text: when the minimap reports that its target entered a zone, the label
// shows the zone's name in the zone's colour, fading in from 0 to 1 over fadeInDuration; hideDelay
// after the fade-in began it fades out from 1 to 0 over fadeOutDuration (both fades ease out
// circularly). A running fade is cancelled before a new fade-in. With showOnStart the fade-in
// also runs when the match starts (with the current zone, or the label's own text).
//
// The minimap kit knows nothing of the game's MapZone regions, so when this label attaches to a
// minimap that has no zones yet it hands it the active MapZones of the loaded scenes.
class DynamicWorldName : public engine::Component {
public:
    engine::Ref<engine::Minimap> minimap;
    // Optional text drawn under the label, a little offset, so the name reads over a bright
    // sky: it shows the label's text at the label's opacity times its own.
    engine::Ref<engine::Text> shadow;
    float fadeInDuration = 0.5f;
    float hideDelay = 3;
    float fadeOutDuration = 1;
    bool showOnStart = true;

    // Fields: minimap, shadow, fadeInDuration, hideDelay, fadeOutDuration, showOnStart.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    void OnZoneEntered(const engine::MinimapZone& zone);
    void FadeIn();

    // The active MapZones of the loaded scenes as minimap zones (their world boxes).
    static std::vector<engine::MinimapZone> SceneZones();

private:
    void Attach();
    void Detach();
    void SyncShadow();

    engine::Ref<engine::Text> label_;
    engine::Ref<engine::Minimap> attached_;
    engine::Minimap::ListenerId listener_ = 0;
    engine::Tween fadeIn_;
    engine::Tween fadeOut_;
    engine::Ref<engine::Text> shadowSeen_;
    float shadowAlpha_ = 1;
};
