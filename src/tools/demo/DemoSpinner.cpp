/*
 * Scales a configurable rate by each update's delta time, so at 90 degrees per second a 0.1 s step
 * turns 9 degrees.
 */
#include "tools/demo/DemoSpinner.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/ConfigReader.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

REGISTER_COMPONENT(DemoSpinner);

void DemoSpinner::Configure(engine::ConfigReader& config) {
    config.Field("degreesPerSecond", degreesPerSecond);
}

void DemoSpinner::Update() {
    transform().Rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0});
}
