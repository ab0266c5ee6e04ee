/*
 * Checks a clock that follows the system clock until it is set, moved or held. Its state is static
 * and its local readings depend on the zone, so the fixture pins the zone before a test and resets
 * both afterwards. A running clock moves on between setting and reading, which is why those checks
 * allow a window of about two seconds; a held clock is compared exactly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/DeviceClock.h"

using engine::DeviceClock;
using namespace std::chrono;

namespace {

// Gives a wall-clock time with no zone attached: the day plus the hours, minutes and seconds.
local_seconds At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return local_days(year_month_day{year(y), month(mo), day(d)}) + hours(h) + minutes(mi) + seconds(s);
}

// Runs the test in a time zone with summer time, and puts the clock and the zone back after.
class DeviceClockTest : public ::testing::Test {
protected:
    // The old value is copied into a string because setenv may invalidate the pointer from getenv.
    // tzset makes the C library take up the new zone, on which localtime_r relies.
    void SetUp() override {
        if (const char* tz = std::getenv("TZ")) oldZone_ = tz;
        setenv("TZ", "Europe/Berlin", 1);
        tzset();
    }
    void TearDown() override {
        DeviceClock::Reset();
        if (oldZone_)
            setenv("TZ", oldZone_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty if TZ was not set at all, in which case TearDown removes the variable rather than
    // leaving a value behind.
    std::optional<std::string> oldZone_;
};

TEST_F(DeviceClockTest, UnsetItIsTheSystemClockInLocalTime) {
    const auto before = system_clock::now();
    const auto now = DeviceClock::Now();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, seconds(2));

    const std::time_t t = system_clock::to_time_t(now);
    // The C library's own conversion serves as an independent answer to hold ToLocal against.
    std::tm local{};
    localtime_r(&t, &local);
    const auto shown = floor<seconds>(DeviceClock::ToLocal(now));
    const hh_mm_ss<seconds> clock(shown - floor<days>(shown));
    EXPECT_EQ(year_month_day(floor<days>(shown)).day(), day(static_cast<unsigned>(local.tm_mday)));
    EXPECT_EQ(clock.hours().count(), local.tm_hour);
    EXPECT_EQ(clock.minutes().count(), local.tm_min);
}

TEST_F(DeviceClockTest, ASetClockReadsWhatItWasSetToInWinterAndSummerAndRunsOn) {
    // Berlin is one hour ahead of UTC in January and two in July, so a fixed offset would miss one
    // of them. The other dates try a leap day, a year's end and a time in the past.
    for (const local_seconds at :
         {At(2030, 1, 15, 12, 0, 0), At(2030, 7, 1, 12, 0, 0), At(2028, 2, 29, 23, 59, 59),
          At(2045, 12, 31, 0, 0, 1), At(1999, 6, 30, 6, 30, 0)}) {
        DeviceClock::SetLocal(DeviceClock::LocalTime(at));
        const auto read = DeviceClock::LocalNow();
        EXPECT_GE(read, at);
        EXPECT_LT(read, at + seconds(2)) << "set to " << at.time_since_epoch().count();
    }
}

TEST_F(DeviceClockTest, AdvanceMovesTheClockAndResetGoesBackToTheSystemClock) {
    DeviceClock::SetLocal(DeviceClock::LocalTime(At(2030, 3, 30, 12, 0, 0)));
    const auto offset = DeviceClock::offset();
    // Advance adds elapsed time, so the offset grows by exactly 36 hours whatever the local clock
    // does meanwhile.
    DeviceClock::Advance(hours(36));
    EXPECT_EQ(DeviceClock::offset() - offset, hours(36));
    // Across the spring change of the clocks the local hour moves one more.
    const auto read = DeviceClock::LocalNow();
    // Noon on 30 March plus 36 hours would read midnight on 1 April, but Berlin skips an hour on
    // 31 March 2030, so the clock shows 01:00.
    EXPECT_GE(read, At(2030, 4, 1, 1, 0, 0));
    EXPECT_LT(read, At(2030, 4, 1, 1, 0, 2));
    DeviceClock::Advance(-hours(36));
    EXPECT_EQ(DeviceClock::offset(), offset);

    DeviceClock::Reset();
    EXPECT_EQ(DeviceClock::offset(), DeviceClock::Duration::zero());
    EXPECT_LT(DeviceClock::Now() - system_clock::now(), seconds(1));
}

TEST_F(DeviceClockTest, AHeldClockStandsWhereItIsSetAndMovedAndRunsOnFromThereOnRelease) {
    DeviceClock::Hold(DeviceClock::Now());
    // Setting or advancing a held clock moves it without letting it run, so the readings are
    // exact: 12:00:00 plus 90 s is 12:01:30.
    DeviceClock::SetLocal(DeviceClock::LocalTime(At(2030, 7, 1, 12, 0, 0)));
    EXPECT_EQ(DeviceClock::LocalNow(), At(2030, 7, 1, 12, 0, 0));
    DeviceClock::Advance(seconds(90));
    EXPECT_EQ(DeviceClock::LocalNow(), At(2030, 7, 1, 12, 1, 30));
    const auto heldAt = DeviceClock::Now();
    // Holding again while held moves the clock to the new instant, here 16 ms on.
    DeviceClock::Hold(heldAt + milliseconds(16));
    EXPECT_EQ(DeviceClock::Now(), heldAt + milliseconds(16));

    // After release the clock runs on from the held instant, not from the system time.
    DeviceClock::Release();
    EXPECT_FALSE(DeviceClock::held());
    const auto read = DeviceClock::LocalNow();
    EXPECT_GE(read, At(2030, 7, 1, 12, 1, 30));
    EXPECT_LT(read, At(2030, 7, 1, 12, 1, 32));

    DeviceClock::Hold(DeviceClock::Now());
    // Reset ends a hold as well as clearing the offset.
    DeviceClock::Reset();
    EXPECT_FALSE(DeviceClock::held());
    EXPECT_LT(DeviceClock::Now() - system_clock::now(), seconds(1));
}

}  // namespace
