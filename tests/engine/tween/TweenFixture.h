#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

// A world stepped by a frame delta that floats hold exactly, so timings compare exactly.
class TweenFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.125f;

    engine::World world;

    void Run(float seconds, float dt = kDt) {
        int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }

    // A plain float animated through getter and setter.
    engine::Tween FloatTo(float& value, float end, float duration) {
        return engine::Tween::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration);
    }
};
