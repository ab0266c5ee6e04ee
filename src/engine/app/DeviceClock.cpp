/*
 * Reads the time as the system clock plus s_offset, or as s_heldAt while s_held is set. The
 * setters change whichever of the two is in use, and Release turns the held time back into an
 * offset. Local times go through the C library's time zone rules.
 */
#include "engine/app/DeviceClock.h"

#include <ctime>

namespace engine {

DeviceClock::Duration DeviceClock::s_offset = DeviceClock::Duration::zero();
bool DeviceClock::s_held = false;
DeviceClock::TimePoint DeviceClock::s_heldAt{};

DeviceClock::TimePoint DeviceClock::Now() {
    if (s_held) return s_heldAt;
    return std::chrono::system_clock::now() + s_offset;
}

void DeviceClock::Release() {
    if (!s_held) return;
    // Now() then goes on from s_heldAt with no jump; the offset from before the hold is dropped.
    s_offset = s_heldAt - std::chrono::system_clock::now();
    s_held = false;
}

DeviceClock::LocalTime DeviceClock::LocalNow() {
    return ToLocal(Now());
}

DeviceClock::LocalTime DeviceClock::ToLocal(TimePoint at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    // The zone offset is added to `at` itself, so fractions of a second survive: 12:00:00.5 UTC
    // with 3600 reads 13:00:00.5.
    return LocalTime(at.time_since_epoch() + std::chrono::seconds(local.tm_gmtoff));
}

void DeviceClock::SetLocal(LocalTime local) {
    using namespace std::chrono;
    const local_days day = floor<days>(local);
    const year_month_day date(day);
    const hh_mm_ss<Duration> clock(local - day);
    std::tm tm{};
    tm.tm_year = static_cast<int>(date.year()) - 1900;
    tm.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    tm.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    tm.tm_hour = static_cast<int>(clock.hours().count());
    tm.tm_min = static_cast<int>(clock.minutes().count());
    tm.tm_sec = static_cast<int>(clock.seconds().count());
    // Let the C library decide whether summer time holds on that day.
    tm.tm_isdst = -1;
    const std::time_t whole = std::mktime(&tm);
    // mktime works in whole seconds, so the fraction is added back here.
    const TimePoint target = system_clock::from_time_t(whole) + clock.subseconds();
    if (s_held)
        s_heldAt = target;
    else
        s_offset = target - system_clock::now();
}

void DeviceClock::Advance(Duration by) {
    if (s_held)
        s_heldAt += by;
    else
        s_offset += by;
}

}  // namespace engine
