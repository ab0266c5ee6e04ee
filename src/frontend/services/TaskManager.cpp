/*
 * Counts daily task progress in memory and writes each change through to the settings store. Awake
 * publishes the instance and then either loads today's counters or clears them for a new day;
 * later additions go through SaveTaskCount, which updates both copies.
 */
#include "frontend/services/TaskManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/storage/SettingsStore.h"
#include "frontend/services/GameUtility.h"

REGISTER_COMPONENT(TaskManager);

namespace {

bool InRange(int type) {
    return type >= 0 && type < kTaskTypeCount;
}

std::string_view CounterKey(int type) {
    return kTaskCounterKeys[static_cast<size_t>(type)];
}

}  // namespace

void TaskManager::Awake() {
    Instance.Set(this);
    DailyReset();
}

void TaskManager::OnDestroy() {
    Instance.Clear(this);
}

void TaskManager::DailyReset() {
    engine::SettingsStore& store = engine::SettingsStore::Current();
    if (GameUtility::isSameDay()) {
        for (int t = 0; t < kTaskTypeCount; ++t)
            counts_[static_cast<size_t>(t)] = store.GetInt(CounterKey(t), 0);
        return;
    }
    // A new day clears every task at once, never half of them.
    engine::SettingsStore::Group group(store);
    for (int t = 0; t < kTaskTypeCount; ++t) {
        store.SetInt(CounterKey(t), 0);
        store.SetInt(MaxNumKey(static_cast<TaskType>(t)), 0);
        store.SetInt(CollectedKey(static_cast<TaskType>(t)), 0);
    }
    // Called for its side effect of storing "lastDay", not for its result. It runs before Commit
    // so the new date belongs to the same group as the cleared counters.
    GameUtility::ConvertDateTimeToLong(GameUtility::Now());
    group.Commit();
    for (int t = 0; t < kTaskTypeCount; ++t) counts_[static_cast<size_t>(t)] = store.GetInt(CounterKey(t), 0);
}

void TaskManager::SaveTaskCount(TaskType type, int num) {
    SaveTaskCount(static_cast<int>(type), num);
}

void TaskManager::SaveTaskCount(int type, int num) {
    // Guards the array and key lookups below; a type outside the range is ignored.
    if (!InRange(type)) return;
    int& count = counts_[static_cast<size_t>(type)];
    // A saturating add holds at the int limit instead of wrapping round.
    count = engine::math::SaturatingAdd(count, num);
    engine::SettingsStore::Current().SetInt(CounterKey(type), count);
}

int TaskManager::GetTaskCount(TaskType type) const {
    const int t = static_cast<int>(type);
    return InRange(t) ? counts_[static_cast<size_t>(t)] : 0;
}

// The type must be in range, as the name table is indexed unchecked.
std::string TaskManager::MaxNumKey(TaskType type) {
    return std::string(kTaskTypeNames[static_cast<size_t>(type)]) + "_MaxNum";
}

std::string TaskManager::CollectedKey(TaskType type) {
    return std::string(kTaskTypeNames[static_cast<size_t>(type)]) + "_Collected";
}

void TaskManager::Count(TaskType type) {
    // Without a live instance the event is dropped, not queued.
    if (Instance) Instance->SaveTaskCount(type, 1);
}
