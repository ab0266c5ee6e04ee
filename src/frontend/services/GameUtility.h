#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class Tips;

// Run-wide helpers: child lookup by name, real-time delays, the toast, clock text and the date
// helpers behind the daily reset. Created once at start-up and kept across scene changes.
class GameUtility : public engine::Component {
public:
    // Local wall-clock date and time (no time zone attached), as the device shows it.
    using DateTime = std::chrono::local_time<std::chrono::system_clock::duration>;

    static constexpr const char* kLastDayKey = "lastDay";

    // The instance, set when the component is created and cleared when it is destroyed.
    static inline engine::InstanceSlot<GameUtility> ist;
    static GameUtility* GetInstance() { return ist; }

    // The match manager (GameManager) reports itself here when it is created; it counts as present
    // until it is destroyed. In-game delays ask at their end whether a match is still on.
    static void SetMatchManager(const engine::Component* manager);
    static bool IsMatchManagerPresent();

    void Awake() override;
    void OnDestroy() override;

    // The first descendant of `parent` named `childName`: the direct child path first ("A/B"
    // works), then each child in order, depth-first. Gives its T (a component type, Transform or
    // GameObject); null when there is none or it has no T. Inactive children are searched too.
    template <class T>
    static T* FindDeepChild(engine::Transform* parent, std::string_view childName) {
        engine::Transform* found = FindDeepChildTransform(parent, childName);
        if (!found) return nullptr;
        if constexpr (std::is_same_v<T, engine::Transform>)
            return found;
        else if constexpr (std::is_same_v<T, engine::GameObject>)
            return &found->gameObject();
        else
            return found->gameObject().GetComponent<T>();
    }
    static engine::Transform* FindDeepChildTransform(engine::Transform* parent, std::string_view childName);

    // Calls `callBack` after `time` seconds of real time (it keeps running while the game is
    // paused). With `isInGame` the call is skipped when the match manager no longer exists by
    // then. The routine belongs to this service.
    void DelayTime(float time, std::function<void()> callBack, bool isInGame);
    // Stops every routine DelayTime started; their callbacks never run.
    void stopAllDelayTime();

    // Shows `content` in a toast made from the ResourceManager's toast template for
    // `waittingTime` seconds. Needs a running world; a template without Tips is broken content.
    static Tips* CreateDoMoveTips(const std::string& content, float waittingTime);

    // Minutes ":" seconds, each padded to two digits with a leading "0" (61 gives "01:01";
    // minutes of 10 or more are printed as they are).
    static std::string SecondToMinute(int time);

    // The device clock's local date and time (engine::DeviceClock, which tools may set).
    static DateTime Now();
    // Whole seconds from 1970-01-01 00:00 local time to `time` (fraction dropped), as 32 bits.
    static int ConvertDateTimeInt(DateTime time);
    // The same count, returned and stored as a single-precision float under "lastDay" (which
    // rounds it to about two minutes; only its calendar date is read back).
    static long long ConvertDateTimeToLong(DateTime time);
    // 1970-01-01 00:00 local time plus `timeStamp` seconds.
    static DateTime ConvertLongToDateTime(long long timeStamp);
    // Whether the stored "lastDay" (default 0) falls on today's local date.
    static bool isSameDay();
    static bool isSameDay(DateTime now);
    // The text form of a stored local date-time, "YYYY-MM-DD HH:MM:SS" (the fraction of a second
    // dropped), which ParseDateTime reads back to the same second.
    static std::string FormatDateTime(DateTime time);
    // The date-time of such a text; none for any other text (a damaged store).
    static std::optional<DateTime> ParseDateTime(std::string_view text);

    // Destroys every child of `tf` (at the end of the frame, like every destroy).
    static void DeleteAll(engine::Transform* tf);

private:
    static engine::Ref<const engine::Component> matchManager_;
    engine::Routine DelayRoutine(float time, std::function<void()> callBack, bool isInGame);
    std::vector<engine::RoutineId> delayRoutines_;
};
