#pragma once
// The wall-clock wait the two start floors share (spawnfloor.cpp, preforkfloor.cpp): an
// absolute wakeup on the wall clock, the least a process can do to wake at a boundary.

#include <cerrno>
#include <cstdlib>
#include <ctime>

inline timespec wallClockAt(long long nanoseconds)
{
    return {static_cast<time_t>(nanoseconds / 1000000000LL), static_cast<long>(nanoseconds % 1000000000LL)};
}

inline void sleepUntilWallClock(long long nanoseconds)
{
    const timespec at = wallClockAt(nanoseconds);
    while (::clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

inline long long secondsArgument(const char *text) { return std::atoll(text) * 1000000000LL; }
