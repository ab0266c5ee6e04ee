#pragma once

#include <set>

#include "engine/core/Component.h"

namespace engine {

struct InputEvent;

// A free camera for looking around a map: W A S D move along the view, E / Space rise, Q / C
// sink, Shift moves faster, the mouse wheel changes the speed, and moving the mouse with a
// button held turns the view. Keys are read by their physical position (scancodes), so the
// layout of the keyboard does not matter. It listens to the running Application's events while
// enabled (none without an application: HandleEvent then feeds it) and moves in real time, so a
// paused game does not freeze it.
// Content fields: speed (metres a second), fastMultiplier, lookSensitivity (degrees a pixel).
class FlyCamera : public Component {
public:
    float speed = 8;
    float fastMultiplier = 4;
    float lookSensitivity = 0.2f;

    void Configure(ConfigReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void HandleEvent(const InputEvent& event);

private:
    std::set<int> held_;
    int buttonsDown_ = 0;
    float yaw_ = 0;
    float pitch_ = 0;
    int listener_ = 0;
};

}  // namespace engine
