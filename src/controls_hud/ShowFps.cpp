/*
 * Counts frames against the real-time clock in Update and writes the averaged rate to the Text
 * that Awake found on the same object, with lastInterval_ and frames_ holding the current span
 * between calls.
 */
#include "controls_hud/ShowFps.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(ShowFps);

void ShowFps::Configure(engine::ConfigReader& reader) {
    reader.Field("UpdateInterval", UpdateInterval);
    reader.Field("Show", Show);
    reader.Field("prefix", prefix);
    if (UpdateInterval <= 0) reader.Fail("UpdateInterval", "the interval must be above 0 seconds");
}

void ShowFps::Awake() {
    label_ = gameObject().GetComponent<engine::Text>();
    if (engine::Text* label = label_.Get()) label->SetEnabled(Show);
}

void ShowFps::Start() {
    lastInterval_ = engine::Time::realtimeAsDouble();
    frames_ = 0;
    showing_ = false;
}

void ShowFps::Update() {
    engine::Text* label = label_.Get();
    if (label && label->enabled() != Show) label->SetEnabled(Show);
    if (!Show) {
        showing_ = false;
        return;
    }
    const double now = engine::Time::realtimeAsDouble();
    // The frame it starts (or is switched on) in is where the measurement begins.
    if (!showing_) {
        showing_ = true;
        lastInterval_ = now;
        frames_ = 0;
        return;
    }
    ++frames_;
    if (now <= lastInterval_ + UpdateInterval) return;
    // The elapsed time is above UpdateInterval here, so a positive interval keeps the divisor off
    // zero. 7 frames in 0.112 seconds give 62.5, shown as "FPS 62.50" with the default prefix; fps
    // is set even without a label.
    fps = static_cast<float>(frames_ / (now - lastInterval_));
    frames_ = 0;
    lastInterval_ = now;
    if (!label) return;
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(fps));
    label->text = prefix + digits;
}
