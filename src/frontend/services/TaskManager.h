#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "frontend/services/TaskType.h"

// The day's task counters, counted from everywhere in the game and kept in the profile. Lives
// on a persistent object from start-up on, so the menus and every match scene share it.
//
// Created: on a new calendar day (the stored "lastDay" is not today) every counter, every day's
// target ("<Type>_MaxNum") and every collected mark ("<Type>_Collected") is stored as 0 and today
// is recorded; otherwise the counters are read back. Only this moment resets: a run that passes
// midnight keeps its day until the next start.
class TaskManager : public engine::Component {
public:
    // Null until the start-up services exist (tests, tools): callers check.
    static inline engine::InstanceSlot<TaskManager> Instance;

    // Some task is complete and not collected: the main menu's badge.
    bool IsTaskHighLight = false;

    void Awake() override;
    void OnDestroy() override;

    // Adds `num` to the counter of `type` and stores it; a type outside the ten does nothing.
    void SaveTaskCount(TaskType type, int num);
    void SaveTaskCount(int type, int num);
    // The counter of `type`; 0 for a type outside the ten.
    int GetTaskCount(TaskType type) const;

    static std::string MaxNumKey(TaskType type);
    static std::string CollectedKey(TaskType type);

    // Counts one for `type` when the service exists: the call every counting place makes.
    static void Count(TaskType type);

private:
    void DailyReset();
    std::array<int, kTaskTypeCount> counts_{};
};
