/*
 * Shared helpers for child lookup, delayed callbacks, toasts and dates. Delays run as routines on
 * this component, and their ids are kept so that one call can stop them all. ConvertDateTimeToLong
 * saves the moment it converts, and isSameDay compares that saved value with the current day. The
 * match manager reference is static, so it is shared by all instances and can be set before one
 * exists.
 */
#include "frontend/services/GameUtility.h"

#include <cmath>
#include <cstdio>

#include "engine/app/DeviceClock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/storage/SettingsStore.h"
#include "frontend/services/ResourceManager.h"
#include "frontend/services/Tips.h"

REGISTER_COMPONENT(GameUtility);

engine::Ref<const engine::Component> GameUtility::matchManager_;

void GameUtility::Awake() {
    ist.Set(this);
}

void GameUtility::OnDestroy() {
    ist.Clear(this);
}

// Depth-first search that tries the direct children first at each level. A direct child therefore
// wins over a deeper namesake, but a match deep under the first child wins over a shallower one
// under the second. A null parent gives null.
engine::Transform* GameUtility::FindDeepChildTransform(engine::Transform* parent,
                                                       std::string_view childName) {
    if (!parent) return nullptr;
    if (engine::Transform* direct = parent->Find(childName)) return direct;
    for (engine::Transform* child : parent->Children())
        if (engine::Transform* found = FindDeepChildTransform(child, childName)) return found;
    return nullptr;
}

void GameUtility::SetMatchManager(const engine::Component* manager) {
    matchManager_ = manager;
}

bool GameUtility::IsMatchManagerPresent() {
    return matchManager_.Get() != nullptr;
}

void GameUtility::DelayTime(float time, std::function<void()> callBack, bool isInGame) {
    // Drops the ids of finished delays, so the list does not keep growing over a long run.
    std::erase_if(delayRoutines_, [this](engine::RoutineId id) { return !IsRoutineRunning(id); });
    engine::RoutineId id = StartRoutine(DelayRoutine(time, std::move(callBack), isInGame));
    // The routine may already have ended when StartRoutine returns; only one still running is
    // worth keeping for stopAllDelayTime.
    if (IsRoutineRunning(id)) delayRoutines_.push_back(id);
}

engine::Routine GameUtility::DelayRoutine(float time, std::function<void()> callBack, bool isInGame) {
    co_await engine::WaitRealSeconds(time);
    // Checked after the wait, not before it: the match may have ended meanwhile, and then an
    // in-game callback must not run.
    if (isInGame && !IsMatchManagerPresent()) co_return;
    if (callBack) callBack();
}

void GameUtility::stopAllDelayTime() {
    // Stopped delays never reach their callback, so nothing that depends on it will happen.
    for (engine::RoutineId id : delayRoutines_) StopRoutine(id);
    delayRoutines_.clear();
}

Tips* GameUtility::CreateDoMoveTips(const std::string& content, float waittingTime) {
    const GameTemplate tmpl = ResourceManager::GetInstance().GetTips();
    engine::GameObject* toast = tmpl.Instantiate();
    Tips* tips = toast->GetComponent<Tips>();
    if (!tips) {
        // The toast is already in the scene here, so it is destroyed before the throw; otherwise
        // it would stay behind with nobody holding it.
        engine::Destroy(toast);
        throw engine::ContentError(tmpl.path() + ".json: the toast template has no Tips component");
    }
    tips->ShowTips(content, waittingTime);
    return tips;
}

// Minutes are not carried into hours: 65 gives "01:05" and 3600 gives "60:00".
std::string GameUtility::SecondToMinute(int time) {
    const int minute = time / 60;
    const int second = time % 60;
    const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return two(minute) + ":" + two(second);
}

GameUtility::DateTime GameUtility::Now() {
    return engine::DeviceClock::LocalNow();
}

int GameUtility::ConvertDateTimeInt(DateTime time) {
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    return static_cast<int>(seconds);
}

// More than a conversion: it also overwrites the moment stored under kLastDayKey, so calling it
// changes what isSameDay answers.
long long GameUtility::ConvertDateTimeToLong(DateTime time) {
    const long long seconds =
        std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    engine::SettingsStore::Current().SetFloat(kLastDayKey, static_cast<float>(seconds));
    return seconds;
}

GameUtility::DateTime GameUtility::ConvertLongToDateTime(long long timeStamp) {
    return DateTime(std::chrono::seconds(timeStamp));
}

bool GameUtility::isSameDay() {
    return isSameDay(Now());
}

bool GameUtility::isSameDay(DateTime now) {
    // With nothing stored the value is 0, which is 1 January 1970 and so does not match a present
    // day.
    const float stored = engine::SettingsStore::Current().GetFloat(kLastDayKey, 0.f);
    // A damaged value is simply not today; the cast below needs a value in range.
    if (!std::isfinite(stored) || std::fabs(stored) > 1e15f) return false;
    const DateTime last = ConvertLongToDateTime(static_cast<long long>(stored));
    // Compares calendar days, not a span of 24 hours: 23:59 and 00:01 two minutes later are
    // different days.
    return std::chrono::floor<std::chrono::days>(last) == std::chrono::floor<std::chrono::days>(now);
}

std::string GameUtility::FormatDateTime(DateTime time) {
    using namespace std::chrono;
    const auto seconds = floor<std::chrono::seconds>(time);
    // Rounding down, not toward zero, keeps the time of day non-negative before 1970: -1 second
    // falls on day -1 with 86399 seconds left, giving 1969-12-31 23:59:59.
    const auto day = floor<days>(seconds);
    const year_month_day date(day);
    const hh_mm_ss<std::chrono::seconds> clock(seconds - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

std::optional<GameUtility::DateTime> GameUtility::ParseDateTime(std::string_view text) {
    using namespace std::chrono;
    const std::string whole(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    // The widths are upper limits, so "2024-1-5 7:3:9" is accepted too. %n stores how many
    // characters were read and is not counted in the result, hence 6; comparing it with the full
    // length rejects trailing text.
    if (std::sscanf(whole.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &used) != 6 ||
        used != static_cast<int>(whole.size()))
        return std::nullopt;
    const year_month_day date{year(y), month(static_cast<unsigned>(mo)), day(static_cast<unsigned>(d))};
    // The pattern only checks the shape; this rejects impossible values such as 30 February or
    // hour 24.
    if (!date.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) return std::nullopt;
    return DateTime(local_days(date).time_since_epoch() + hours(h) + minutes(mi) + seconds(s));
}

// Destroys the objects under tf and leaves tf itself in place; null does nothing.
void GameUtility::DeleteAll(engine::Transform* tf) {
    if (!tf) return;
    for (engine::Transform* child : tf->Children()) engine::Destroy(&child->gameObject());
}
