#pragma once

#include <chrono>

namespace engine {

// The device's wall clock, which every rule about days and dates reads: the system clock moved
// by an offset, as when a person sets the phone's clock. Tools and tests move it; it keeps
// running from where it was set. The offset belongs to the process, so an app started again
// inside the same process (the scripted driver's restart) reads the same clock.
class DeviceClock {
public:
    using Duration = std::chrono::system_clock::duration;
    using TimePoint = std::chrono::system_clock::time_point;
    // A local date and time with no time zone attached, as the device shows it.
    using LocalTime = std::chrono::local_time<Duration>;

    static TimePoint Now();
    // Now in the device's local time (its time zone's offset at this moment applied).
    static LocalTime LocalNow();
    static LocalTime ToLocal(TimePoint at);

    // Sets the clock so that it reads `local` now. A local time that the time zone skips (a
    // daylight-saving gap) is read as the C library reads it (an hour later).
    static void SetLocal(LocalTime local);
    // Moves the clock by `by` (negative goes back).
    static void Advance(Duration by);
    // Back to the system clock (a held clock runs again).
    static void Reset() {
        s_offset = Duration::zero();
        s_held = false;
    }
    static Duration offset() { return s_offset; }

    // Stops the clock at `at` until Release (SetLocal and Advance move the held time): a
    // recorded run and its replay read the time their frames give, not the wall clock, so the
    // same run writes the same dates whatever the speed of the machine or build.
    static void Hold(TimePoint at) {
        s_heldAt = at;
        s_held = true;
    }
    // Runs on from the held time.
    static void Release();
    static bool held() { return s_held; }

private:
    static Duration s_offset;
    static bool s_held;
    static TimePoint s_heldAt;
};

}  // namespace engine
