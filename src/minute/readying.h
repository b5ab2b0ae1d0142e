#pragma once
// When the next minute's starts are readied (platform/launch/readiedstarts.h): the minute timer
// wakes ahead of a minute with timed tasks, earlier the more there are, and the tick readies
// them then; each boundary's tick is followed by the readying of the minute after it.

#include "minute/minutetimer.h"
#include "minute/tick.h"

#include <chrono>

namespace quill {

// How long before a minute with `starts` tasks to start their starts are readied.
std::chrono::milliseconds readyLead(int starts);

// Drives `tick` from `tmrSched`: the tick at each timeout, then the next minute readied ahead
// of it (readyNextMinute); the readying itself at the wakeup ahead.
void driveTick(MinuteTimer &tmrSched, SchedulingTick &tick);

// After the table changed (a reload) or a minute was handled: readies the next minute's
// starts again, at once when the moment for it has passed, so that a change made before that
// minute is readied like any other; withdraws what was readied for tasks that no longer start
// then. Nothing while the timer is stopped (the copy does not hold the turn).
void readyNextMinute(MinuteTimer &tmrSched, SchedulingTick &tick);

}  // namespace quill
