/*
 * Reads the system clock as local calendar fields and works out weekdays, both counting Sunday as
 * 1.
 */
#include "clock.h"

#include <chrono>
#include <ctime>

namespace quill {

LocalTime SystemClock::now() const
{
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts {};
    localtime_r(&seconds, &parts);
    // The C fields count years from 1900 and months and weekdays from 0: 124, 2 and 5 become 2024,
    // 3 and 6.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday + 1,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

int weekdayOf(int year, int month, int day)
{
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(unsigned(month)),
                              std::chrono::day(unsigned(day))};
    // c_encoding() gives Sunday as 0, so Friday 2024-03-08 is 5 and returns 6.
    return static_cast<int>(weekday(sys_days(date)).c_encoding()) + 1;
}

}  // namespace quill
