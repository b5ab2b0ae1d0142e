#pragma once
// Points of the civil calendar for a fake clock: the reading at an instant, and the instant of a
// date and time (both taken as UTC).

#include "platform/time/clock.h"

#include <chrono>

namespace quill::test {

// The clock's reading at a point of the civil calendar (seconds since 1970-01-01 00:00).
inline LocalTime localTimeAt(std::chrono::sys_seconds s)
{
    using namespace std::chrono;
    const sys_days days = floor<std::chrono::days>(s);
    const year_month_day ymd(days);
    const hh_mm_ss hms(s - days);
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day())),
            int(weekday(days).c_encoding()) + 1, int(hms.hours().count()),
            int(hms.minutes().count()), int(hms.seconds().count())};
}

inline std::chrono::sys_seconds secondsOf(int year, int month, int day, int hour, int minute,
                                          int second)
{
    using namespace std::chrono;
    return sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute)
        + seconds(second);
}

inline LocalTime localTime(int year, int month, int day, int hour, int minute, int second)
{
    return localTimeAt(secondsOf(year, month, day, hour, minute, second));
}

}  // namespace quill::test
