/*
 * Converts between instants and broken-down local readings. SystemClock asks the C library for the
 * zone's offset at each instant, while FixedClock applies the one offset of its reading through
 * the free functions, which do pure calendar arithmetic on the local time line.
 */
#include "platform/time/clock.h"

#include <ctime>

namespace quill {

using namespace std::chrono;

LocalTime SystemClock::now() const
{
    return at(floor<seconds>(system_clock::now()));
}

LocalTime SystemClock::at(sys_seconds t) const
{
    const std::time_t seconds = system_clock::to_time_t(t);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    // struct tm counts years from 1900, months from 0 and weekdays from Sunday = 0.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday + 1,
            parts.tm_hour, parts.tm_min, parts.tm_sec, int(parts.tm_gmtoff)};
}

system_clock::time_point FixedClock::wallNow() const
{
    // Local time less the offset is UTC: a reading of 12:00:00 with utcOffset 3600 stands at
    // 11:00:00 UTC.
    return system_clock::time_point((localSecondsOf(time_) - seconds(time_.utcOffset)).time_since_epoch());
}

LocalTime FixedClock::at(sys_seconds t) const
{
    return localTimeAtOffset(t, time_.utcOffset);
}

int weekdayOf(int year, int month, int day)
{
    const year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                              std::chrono::day(unsigned(day))};
    return static_cast<int>(weekday(sys_days(date)).c_encoding()) + 1;
}

LocalTime localTimeAtOffset(sys_seconds t, int utcOffset)
{
    return localTimeOf(local_seconds((t + std::chrono::seconds(utcOffset)).time_since_epoch()),
                       utcOffset);
}

local_seconds localSecondsOf(const LocalTime &t)
{
    const year_month_day date{std::chrono::year(t.year), std::chrono::month(unsigned(t.month)),
                              std::chrono::day(unsigned(t.day))};
    return local_days(date) + hours(t.hour) + minutes(t.minute) + std::chrono::seconds(t.second);
}

LocalTime localTimeOf(local_seconds t, int utcOffset)
{
    // floor, unlike a truncating cast, keeps the time of day from going negative before 1970: -1 s
    // falls on 1969-12-31 at 23:59:59.
    const local_days days = floor<std::chrono::days>(t);
    const year_month_day date(days);
    const hh_mm_ss time(t - days);
    return {int(date.year()),
            int(unsigned(date.month())),
            int(unsigned(date.day())),
            int(weekday(days).c_encoding()) + 1,
            int(time.hours().count()),
            int(time.minutes().count()),
            int(time.seconds().count()),
            utcOffset};
}

}  // namespace quill
