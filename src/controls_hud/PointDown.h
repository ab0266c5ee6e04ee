#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiEventHandlers.h"

namespace engine {
class GameObject;
}

// Press-and-hold scoreboard: pressing the widget shows `killinfoPlane`, releasing hides it,
// only while a deathmatch runs with at least one combatant. The touch kit's logical button
// "Scoreboard" (Tab on a desktop) does the same while held. Over the death screen the
// killed-by card steps aside while the scoreboard shows, so the two never tangle.
class PointDown : public engine::Component,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
public:
    static constexpr const char* kScoreboardButton = "Scoreboard";

    engine::GameObject* killinfoPlane = nullptr;

    // Fields: killinfoPlane (object path).
    void Configure(engine::ConfigReader& reader) override;
    void Update() override;
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

    void OnPlayerInfoEnter();
    void OnPlayerInfoExit();

private:
    static bool DeathmatchRunning();

    engine::Ref<engine::GameObject> hiddenCard_;
};
