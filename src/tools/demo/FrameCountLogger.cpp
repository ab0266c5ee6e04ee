/*
 * Reports progress at a set interval: Configure reads and checks the settings, OnEnable starts the
 * repeating routine, and Report writes a line on each turn.
 */
#include "tools/demo/FrameCountLogger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

REGISTER_COMPONENT(FrameCountLogger);

void FrameCountLogger::Configure(engine::ConfigReader& config) {
    config.Field("interval", interval);
    config.Reference("watch", watch);
    // The interval serves as both the first delay and the period of the routine, so zero or less
    // is refused here.
    if (interval <= 0) config.Fail("interval", "must be above 0");
}

void FrameCountLogger::OnEnable() {
    // Routines end when the component is disabled, so the cycle starts again on each enable.
    StartRepeating(interval, interval, [this] { Report(); });
}

void FrameCountLogger::Report() {
    ++lines_;
    // Watching is optional; without a transform the line carries only frame and time.
    if (!watch) {
        engine::Log::Info("frame {} at {:.2f} s", engine::Time::frameCount(), engine::Time::time());
        return;
    }
    engine::Vector3 p = watch->GetPosition();
    engine::Log::Info("frame {} at {:.2f} s: {} at ({:.2f}, {:.2f}, {:.2f})", engine::Time::frameCount(),
                      engine::Time::time(), watch->gameObject().name, p.x, p.y, p.z);
}
