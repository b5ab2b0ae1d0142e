#pragma once
// The local date and time, behind a seam so that tests can set them.

namespace quill {

struct LocalTime {
    int year = 0;
    int month = 0;    // 1 to 12
    int day = 0;      // 1 to 31
    int weekday = 0;  // Sunday = 1 to Saturday = 7
    int hour = 0;     // 0 to 23
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
};

// The C library's local time (honours TZ).
class SystemClock : public Clock {
public:
    LocalTime now() const override;
};

// A clock that stands where a test puts it.
class FixedClock : public Clock {
public:
    explicit FixedClock(LocalTime t = {}) : time_(t) {}
    LocalTime now() const override { return time_; }
    void set(LocalTime t) { time_ = t; }

private:
    LocalTime time_;
};

// The weekday (Sunday = 1) of a date of the proleptic Gregorian calendar.
int weekdayOf(int year, int month, int day);

}  // namespace quill
