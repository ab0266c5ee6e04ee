#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/minimap/Minimap.h"

namespace engine {
class Text;
}

// The minimap target's position on a HUD text, "X:12,Y:-30": world x, then world z or y as the
// minimap's orientation lays them out, each rounded to a whole number. The text is written only
// when the target moved or the orientation changed since it was last written. The target comes
// from `minimap` (the current minimap when not set, looked for until one exists) when this is
// enabled, and follows the minimap's target-changed notices.
class MapCoords : public engine::Component {
public:
    engine::Ref<engine::Minimap> minimap;

    // Fields: minimap.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static std::string Format(const engine::Vector3& position, engine::MinimapOrientation orientation);
    engine::Transform* target() const;

private:
    void Attach();
    void Detach();

    engine::Ref<engine::Text> label_;
    engine::Ref<engine::Minimap> attached_;
    engine::Minimap::ListenerId listener_ = 0;
    engine::Ref<engine::GameObject> target_;
    bool written_ = false;
    engine::Vector3 lastPosition_{0, 0, 0};
    engine::MinimapOrientation lastOrientation_ = engine::MinimapOrientation::XZ;
};
