#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

// Logs the frame count and game time every `interval` seconds, with the position of `watch`
// when one is set, so a headless run shows that time and the scene move.
class FrameCountLogger : public engine::Component {
  public:
    float interval = 1.f;
    engine::Transform* watch = nullptr;

    void Configure(engine::ConfigReader& config) override;
    void OnEnable() override;

    int linesWritten() const { return lines_; }

  private:
    void Report();
    int lines_ = 0;
};
