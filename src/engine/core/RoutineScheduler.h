#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

struct RoutineState {
    RoutineWait wait;
    Routine::Handle top;
    Routine::Handle current;
    Component* owner = nullptr;
    unsigned generation = 0;
    bool active = false;
    bool stopRequested = false;
    bool resuming = false;
};

// Runs the routines of every component. Routines started during a phase already ran up to
// their first wait and are resumed no earlier than the next matching phase.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineId Start(Component* owner, Routine routine);
    void Stop(RoutineId id);
    bool IsRunning(RoutineId id) const;
    // Resumes routines whose wait is over: time waits, next-frame waits and predicates.
    void RunFramePhase(double gameTime, double realTime, long long frame);
    void RunEndOfFramePhase();
    int ActiveCount() const { return activeCount_; }
    void StopAll();

private:
    void Resume(int index);
    void Finish(int index);
    std::vector<std::unique_ptr<RoutineState>> slots_;
    std::vector<int> free_;
    int activeCount_ = 0;
};

}  // namespace engine
