#include "minute/readying.h"

#include <algorithm>

namespace quill {

// A second, and 20 ms more for each start (a starter was seen to take 8 ms to spawn with every
// core busy), so that every start of a busy minute is readied on a busy machine; 3 s for 100
// starts.
std::chrono::milliseconds readyLead(int starts)
{
    using namespace std::chrono_literals;
    return std::min<std::chrono::milliseconds>(1000ms + starts * 20ms, 20s);
}

void driveTick(MinuteTimer &tmrSched, SchedulingTick &tick)
{
    tmrSched.onTimeout([&tick, &tmrSched] {
        tick.onTimer();
        readyNextMinute(tmrSched, tick);
    });
    tmrSched.onAhead([&tick] { tick.readyNext(); });
}

void readyNextMinute(MinuteTimer &tmrSched, SchedulingTick &tick)
{
    if (!tmrSched.isActive())
        return;
    if (const int starts = tick.nextMinuteTimedTaskCount())
        tmrSched.wakeAheadOfNext(readyLead(starts));
    else
        tick.readyNext();  // withdraws what was readied for tasks that are gone
}

}  // namespace quill
