/*
 * Tests how coroutines owned by a component are scheduled, cancelled and chained, by stepping a
 * world frame by frame and comparing the frame numbers at which things happen. Routines report
 * through the Runner that owns them: it stamps labels with the current frame, and its two hooks
 * let a test run code inside Update and LateUpdate. The expected numbers assume that the frame
 * count starts again from 0 with a new World, so tests and table rows build their own. Waits are
 * given in seconds, and a wait ends on the first whole frame that reaches its time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Runs whatever routine a test hands it, and notes when routines reach their marks.
class Runner : public Component {
public:
    std::vector<std::string> marks;
    // The stamp is the frame being run, so a mark made before the first Step ends in "@0".
    void Mark(const std::string& m) { marks.push_back(m + "@" + std::to_string(Time::frameCount())); }
    void Update() override {
        // Calling an empty std::function throws, and most tests leave the hooks unset.
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate();
    }
    std::function<void()> onUpdate, onLateUpdate;
};

// The label is taken by value because it is read after a suspension: the coroutine frame keeps its
// own copy, while a reference to the caller's temporary would dangle by then.
Routine WaitThenMark(Runner* r, double seconds, bool realTime, std::string mark) {
    if (realTime)
        co_await WaitRealSeconds(seconds);
    else
        co_await WaitSeconds(seconds);
    r->Mark(mark);
}

class RoutineTest : public ::testing::Test {
protected:
    Runner* MakeRunner(const std::string& name = "runner") {
        return world.ActiveScene().CreateGameObject(name)->AddComponent<Runner>();
    }
    // Frames stepped until `done` holds, at most `limit`; -1 if it never did.
    int FramesUntil(const std::function<bool()>& done, int limit = 600) {
        // The condition is tested after the step, so the result counts from 1 and a condition that
        // already holds still costs one frame. A predicate that stays false simply runs `limit`
        // frames.
        for (int frame = 1; frame <= limit; ++frame) {
            world.Step(kFrame);
            if (done()) return frame;
        }
        return -1;
    }
    World world;
};

}  // namespace

TEST(RoutineSchedule, GameTimeWaitsStretchWithTimeScaleAndRealTimeWaitsDoNot) {
    struct Case {
        float timeScale;
        int gameFrames;  // -1: never within 600 frames
        int realFrames;
    };
    const std::vector<Case> cases = {
        {1.f, 60, 60},
        {0.35f, 172, 60},  // 1 / (0.35 / 60) = 171.4 frames
        {0.f, -1, 60},
    };
    for (const Case& c : cases) {
        World w;
        Runner* r = w.ActiveScene().CreateGameObject("r")->AddComponent<Runner>();
        Time::SetTimeScale(c.timeScale);
        r->StartRoutine(WaitThenMark(r, 1.0, false, "game"));
        r->StartRoutine(WaitThenMark(r, 1.0, true, "real"));
        int gameFrame = -1, realFrame = -1;
        for (int frame = 1; frame <= 600; ++frame) {
            w.Step(kFrame);
            // Marks stay in the list, so the `< 0` guards keep the first frame at which each label
            // was seen.
            for (const std::string& m : r->marks) {
                if (m.starts_with("game") && gameFrame < 0) gameFrame = frame;
                if (m.starts_with("real") && realFrame < 0) realFrame = frame;
            }
        }
        EXPECT_EQ(gameFrame, c.gameFrames) << "time scale " << c.timeScale;
        EXPECT_EQ(realFrame, c.realFrames) << "time scale " << c.timeScale;
    }
}

TEST_F(RoutineTest, DisablingTheOwnerStopsItsRoutinesForGood) {
    Runner* r = MakeRunner();
    RoutineId id = r->StartRoutine(WaitThenMark(r, 0.5, false, "done"));
    EXPECT_TRUE(r->IsRoutineRunning(id));
    world.Step(kFrame);
    r->SetEnabled(false);
    EXPECT_FALSE(r->IsRoutineRunning(id));
    r->SetEnabled(true);
    // The wait would have ended at frame 30, so 120 frames without a mark show that enabling the
    // owner again does not revive it.
    EXPECT_EQ(FramesUntil([&] { return !r->marks.empty(); }, 120), -1);
}

TEST_F(RoutineTest, DeactivatingTheOwnersObjectStopsItsRoutines) {
    Runner* r = MakeRunner();
    r->StartRoutine(WaitThenMark(r, 0.5, true, "done"));
    // No frame runs between the two calls, so the deactivation itself has to end the routine; a
    // check made once per frame would miss it.
    r->gameObject().SetActive(false);
    r->gameObject().SetActive(true);
    EXPECT_EQ(FramesUntil([&] { return !r->marks.empty(); }, 120), -1);
    EXPECT_EQ(world.Routines().ActiveCount(), 0);
}

TEST_F(RoutineTest, RoutinesOfAnObjectDestroyedThisFrameDoNotResume) {
    Runner* victim = MakeRunner("victim");
    int ticks = 0;
    // The counter is a parameter, not a capture: parameters are copied into the coroutine frame,
    // whereas captures stay in the lambda object.
    auto everyFrame = [](int* count) -> Routine {
        for (;;) {
            co_await NextFrame();
            ++*count;
        }
    };
    victim->StartRoutine(everyFrame(&ticks));
    world.Step(kFrame);
    ASSERT_EQ(ticks, 1);
    // Destroyed in Update: the object lives until the frame ends, but its routine is over.
    MakeRunner("killer")->onUpdate = [victim] { Destroy(&victim->gameObject()); };
    // NextFrame waits resume after Update, so the killer acts before the victim's routine would
    // have raised the count to 2.
    world.Step(kFrame);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(world.Routines().ActiveCount(), 0);
}

TEST_F(RoutineTest, RoutineStartedOnInactiveOwnerIsRefused) {
    Runner* r = MakeRunner();
    r->gameObject().SetActive(false);
    RoutineId id = r->StartRoutine(WaitThenMark(r, 0.1, false, "x"));
    EXPECT_FALSE(id.Valid());
    EXPECT_EQ(world.Routines().ActiveCount(), 0);
}

namespace {
Routine Child(Runner* r) {
    r->Mark("child-start");
    co_await WaitSeconds(0.5);
    r->Mark("child-end");
}
Routine Parent(Runner* r) {
    r->Mark("parent-start");
    // Awaiting a routine starts it at once and resumes the parent in the same frame in which the
    // child ends.
    co_await Child(r);
    r->Mark("parent-resumed");
    co_await WaitSeconds(0.5);
    r->Mark("parent-end");
}
Routine Failing(Runner* r) {
    // Suspending first makes the exception arise while the scheduler resumes the routine, not
    // inside StartRoutine.
    co_await NextFrame();
    r->Mark("failing");
    throw std::runtime_error("boom");
}
Routine CatchesChild(Runner* r) {
    try {
        co_await Failing(r);
    } catch (const std::runtime_error& e) {
        r->Mark(std::string("caught-") + e.what());
    }
}
}  // namespace

TEST_F(RoutineTest, AwaitingAChildRoutineRunsItToItsEndFirst) {
    Runner* r = MakeRunner();
    r->StartRoutine(Parent(r));
    // StartRoutine runs the body up to its first wait before returning, hence two marks without
    // any step.
    EXPECT_EQ(r->marks, (std::vector<std::string>{"parent-start@0", "child-start@0"}));
    FramesUntil([&] { return r->marks.size() == 5; }, 120);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"parent-start@0", "child-start@0", "child-end@30",
                                                  "parent-resumed@30", "parent-end@60"}));
}

TEST_F(RoutineTest, ChildErrorReachesTheAwaitingRoutine) {
    Runner* r = MakeRunner();
    r->StartRoutine(CatchesChild(r));
    world.Step(kFrame);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"failing@1", "caught-boom@1"}));
    EXPECT_EQ(world.Routines().ActiveCount(), 0);
}

TEST_F(RoutineTest, StoppingAParentInsideItsChildEndsBoth) {
    Runner* r = MakeRunner();
    RoutineId id = r->StartRoutine(Parent(r));
    world.Step(kFrame);
    r->StopRoutine(id);
    // Runs well past frames 30 and 60, where the remaining marks would have appeared.
    FramesUntil([] { return false; }, 120);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"parent-start@0", "child-start@0"}));
}

TEST_F(RoutineTest, WaitsResumeInTheirPhaseOfTheFrame) {
    Runner* r = MakeRunner();
    r->onUpdate = [r] { r->Mark("update"); };
    r->onLateUpdate = [r] { r->Mark("late"); };
    auto phases = [](Runner* r) -> Routine {
        co_await NextFrame();
        r->Mark("next-frame");
        co_await EndOfFrame();
        r->Mark("end-of-frame");
        int polls = 0;
        // The condition is polled at the await itself and then once a frame: polls reaches 1 in
        // frame 1, 2 in frame 2 and 3 in frame 3, between Update and LateUpdate.
        co_await WaitUntil([&polls] { return ++polls == 3; });
        r->Mark("until");
    };
    r->StartRoutine(phases(r));
    world.Step(kFrame);
    world.Step(kFrame);
    world.Step(kFrame);
    EXPECT_EQ(r->marks, (std::vector<std::string>{"update@1", "next-frame@1", "late@1", "end-of-frame@1",
                                                  "update@2", "late@2", "update@3", "until@3", "late@3"}));
}

TEST(RoutineSchedule, RepeatingTimerKeepsItsScheduleWhateverTheFrameRate) {
    struct Case {
        int fps;
        float delay, interval;
        // At 50 fps the calls fall due at 0.5, 0.75, 1.0 and 1.25 s, which is frames 25, 37.5, 50
        // and 62.5, rounded up to 25, 38, 50 and 63. With no delay the first call comes in frame
        // 1, yet the next is due at 0.1 s, frame 3, because the schedule counts from the start and
        // not from the previous call.
        std::vector<int> callFrames;
    };
    // Calls at delay, delay + interval, ...: the first frame whose game time has reached each.
    const std::vector<Case> cases = {
        {60, 0.5f, 0.25f, {30, 45, 60, 75, 90}},
        {50, 0.5f, 0.25f, {25, 38, 50, 63, 75}},  // 12.5 frames an interval must not become 13
        {30, 0.f, 0.1f, {1, 3, 6, 9, 12}},
    };
    for (const Case& c : cases) {
        World w;
        Runner* r = w.ActiveScene().CreateGameObject("r")->AddComponent<Runner>();
        std::vector<int> calls;
        r->StartRepeating(c.delay, c.interval,
                          [&] { calls.push_back(static_cast<int>(Time::frameCount())); });
        for (int frame = 1; calls.size() < c.callFrames.size() && frame < 1000; ++frame)
            w.Step(1.f / static_cast<float>(c.fps));
        EXPECT_EQ(calls, c.callFrames) << c.fps << " fps";
    }
}

TEST_F(RoutineTest, InvokeCallsOnceAfterTheDelay) {
    Runner* r = MakeRunner();
    int calls = 0;
    r->Invoke(0.25f, [&] { ++calls; });
    EXPECT_EQ(FramesUntil([&] { return calls > 0; }), 15);
    // Sixty more frames would expose a second call, as 0.25 s is only 15 frames.
    FramesUntil([] { return false; }, 60);
    EXPECT_EQ(calls, 1);
}
