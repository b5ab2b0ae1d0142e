#pragma once
// The local date and time, behind a seam so that tests can set them and the zone they are in.

#include <chrono>

namespace quill {

struct LocalTime {
    int year = 0;
    int month = 0;    // 1 to 12
    int day = 0;      // 1 to 31
    int weekday = 0;  // Sunday = 1 to Saturday = 7
    int hour = 0;     // 0 to 23
    int minute = 0;
    int second = 0;
    int utcOffset = 0;  // seconds east of UTC, as the zone had it at that moment
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
    // What the clock shows, in its zone, at instant `t`: how the minute reckoning finds where
    // the zone moves the clock forward or back.
    virtual LocalTime at(std::chrono::sys_seconds t) const = 0;
    // The kernel's steady clock, which no setting of the wall clock moves: how far a reading
    // of the wall clock stepped against it.
    virtual std::chrono::steady_clock::time_point steadyNow() const
    {
        return std::chrono::steady_clock::now();
    }
    // The wall clock's instant, finer than now()'s second: what a wait for a minute's boundary
    // aims from.
    virtual std::chrono::system_clock::time_point wallNow() const
    {
        return std::chrono::system_clock::now();
    }
};

// The C library's local time (honours TZ).
class SystemClock : public Clock {
public:
    LocalTime now() const override;
    LocalTime at(std::chrono::sys_seconds t) const override;
};

// A clock that stands where a test puts it, in a zone of one fixed offset (its reading's).
class FixedClock : public Clock {
public:
    explicit FixedClock(LocalTime t = {}) : time_(t) {}
    LocalTime now() const override { return time_; }
    LocalTime at(std::chrono::sys_seconds t) const override;
    // The instant it stands at.
    std::chrono::system_clock::time_point wallNow() const override;
    void set(LocalTime t) { time_ = t; }

private:
    LocalTime time_;
};

// The weekday (Sunday = 1) of a date of the proleptic Gregorian calendar.
int weekdayOf(int year, int month, int day);

// The reading of a clock `utcOffset` seconds east of UTC at instant `t`.
LocalTime localTimeAtOffset(std::chrono::sys_seconds t, int utcOffset);

// A reading as a point on the local time line, and back (the weekday is worked out).
std::chrono::local_seconds localSecondsOf(const LocalTime &t);
LocalTime localTimeOf(std::chrono::local_seconds t, int utcOffset);

}  // namespace quill
