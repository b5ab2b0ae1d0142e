#pragma once
// The kernel timers behind the wait for the wall clock's next minute: two Linux timerfds whose
// descriptors the event loop watches.
//
// The wait runs on CLOCK_BOOTTIME for a duration the caller works out from the wall clock. The
// kernel is never asked to fire at a wall-clock time, which keeps the wait right when the
// process's wall clock is shifted in user space (as libfaketime does), and CLOCK_BOOTTIME goes
// on counting while the machine sleeps, so a wait that ended during a suspend ends at resume.
//
// The watch is a CLOCK_REALTIME timer set a year ahead with TFD_TIMER_CANCEL_ON_SET. It is not
// meant to expire: the kernel cancels it when the clock is set (by hand, by a time daemon's
// step, at resume), which makes its descriptor readable at once.

#include <chrono>

namespace quill {

class WallClockAlarm {
public:
    WallClockAlarm();
    ~WallClockAlarm();
    WallClockAlarm(const WallClockAlarm &) = delete;
    WallClockAlarm &operator=(const WallClockAlarm &) = delete;

    // Whether the kernel gave both timers; without them the caller waits some other way.
    bool ok() const { return waitFd_ >= 0 && watchFd_ >= 0; }
    int waitFd() const { return waitFd_; }
    int clockSetFd() const { return watchFd_; }

    // The wait expires after `delay`; at once when it is zero or less.
    void waitFor(std::chrono::nanoseconds delay);
    void cancelWait();
    // Empties the wait's descriptor after it expired.
    void clearWait();
    // Whether the clock was set since the watch was armed; then, or when the watch expired,
    // arms it again.
    bool takeClockSet();

private:
    void armWatch();

    int waitFd_ = -1;
    int watchFd_ = -1;
};

}  // namespace quill
