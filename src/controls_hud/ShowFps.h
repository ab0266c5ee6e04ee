#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

// The frame-rate display, on a HUD text. While `Show` is on it counts frames and, once more than
// UpdateInterval real seconds have passed since the last measurement, shows frames / elapsed
// real seconds with two decimals after `prefix`, then counts afresh. The first measurement
// begins in the frame it starts (or is switched on) in. Off, the label is hidden.
class ShowFps : public engine::Component {
public:
    float UpdateInterval = 0.1f;
    bool Show = false;
    std::string prefix = "FPS ";

    // The last measurement; 0 before the first.
    float fps = 0;

    // Fields: UpdateInterval, Show, prefix.
    void Configure(engine::ConfigReader& reader) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Text> label_;
    double lastInterval_ = 0;
    int frames_ = 0;
    bool showing_ = false;
};
