/*
 * Drives an FPS label with frame lengths chosen by the tests, so the rate it prints can be
 * compared with a known one. Each run builds its own world with one object holding a Text and a
 * ShowFps, steps frames, then reads the label or the measured value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_hud/ShowFps.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct FpsRun {
    World world;
    Text* label = nullptr;
    ShowFps* fps = nullptr;

    FpsRun(bool show, float interval) {
        GameObject* g = world.ActiveScene().CreateGameObject("FPS");
        label = g->AddComponent<Text>();
        fps = g->AddComponent<ShowFps>();
        // Awake and OnEnable have already run inside AddComponent, but Start waits for the first
        // Step, so both settings are in place before it.
        fps->Show = show;
        fps->UpdateInterval = interval;
    }
    void Frames(int n, float delta) {
        for (int i = 0; i < n; ++i) world.Step(delta);
    }
};

}  // namespace

TEST(ShowFps, MeasuresFramesOverRealTimeOnceTheIntervalHasPassed) {
    struct Case {
        float delta, interval;
        int frames;
        const char* text;
        const char* what;
    };
    const std::vector<Case> cases = {
        {1.f / 60, 0.1f, 10, "FPS 60.00", "sixty a second"},
        {1.f / 30, 0.1f, 6, "FPS 30.00", "thirty a second"},
        {0.25f, 0.1f, 3, "FPS 4.00", "every frame is longer than the interval"},
        {1.f / 45, 0.1f, 7, "FPS 45.00", "a rate that is not a divisor"},
        {1.f / 60, 1.f, 30, "", "half a second into a one-second interval: nothing measured yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FpsRun run(true, c.interval);
        run.Frames(c.frames, c.delta);
        EXPECT_EQ(run.label->text, c.text);
        EXPECT_TRUE(run.label->enabled());
    }
}

TEST(ShowFps, CountsAfreshAfterEachMeasurement) {
    FpsRun run(true, 0.1f);
    // Ten frames last 0.167 s, so a measurement ends partway and some fast frames are left in the
    // next count. Two slow frames of 0.05 s are enough to close that mixed one, and the remaining
    // four last 0.2 s, room for a purely slow one.
    run.Frames(10, 1.f / 60);
    ASSERT_EQ(run.label->text, "FPS 60.00");
    // The game slows down: one measurement mixes both rates, the next sees only slow frames.
    run.Frames(6, 1.f / 20);
    EXPECT_EQ(run.label->text, "FPS 20.00");
}

TEST(ShowFps, OffItHidesTheLabelAndOnAgainMeasuresOnlyFromThen) {
    FpsRun run(false, 0.1f);
    run.label->text = "kept";
    run.Frames(60, 1.f / 60);
    EXPECT_FALSE(run.label->enabled());
    EXPECT_EQ(run.label->text, "kept");
    EXPECT_EQ(run.fps->fps, 0);

    run.fps->Show = true;
    run.Frames(9, 1.f / 60);
    EXPECT_TRUE(run.label->enabled());
    EXPECT_EQ(run.label->text, "FPS 60.00") << "the second the label was off is not counted";
}
