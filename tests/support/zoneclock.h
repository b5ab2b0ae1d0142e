#pragma once
// Time zones for tests: a guard that pins TZ (the C library's local time reads it) and puts it
// back, and a clock in that zone standing at an instant the test sets.

#include "platform/time/clock.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace quill::test {

class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char *zone)
    {
        if (const char *old = std::getenv("TZ"))
            old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;
    ~ScopedTimeZone()
    {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> old_;
};

class ZoneClock : public Clock {
public:
    LocalTime now() const override { return zone_.at(instant); }
    LocalTime at(std::chrono::sys_seconds t) const override { return zone_.at(t); }

    std::chrono::sys_seconds instant{};

private:
    SystemClock zone_;
};

// An instant given as UTC date and time.
inline std::chrono::sys_seconds utc(int year, int month, int day, int hour, int minute,
                                    int second = 0)
{
    using namespace std::chrono;
    return sys_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute)
        + seconds(second);
}

// A point on the local time line, given as local date and time.
inline std::chrono::local_seconds local(int year, int month, int day, int hour, int minute)
{
    using namespace std::chrono;
    return local_days(std::chrono::year(year) / month / day) + hours(hour) + minutes(minute);
}

}  // namespace quill::test
