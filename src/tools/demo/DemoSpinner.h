#pragma once

#include "engine/core/Component.h"

// Turns its object about the vertical axis at a steady rate of game time.
class DemoSpinner : public engine::Component {
  public:
    float degreesPerSecond = 90.f;

    void Configure(engine::ConfigReader& config) override;
    void Update() override;
};
