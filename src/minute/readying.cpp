#include "minute/readying.h"

#include <algorithm>

namespace quill {

// A second, and 20 ms more for each start, so that every start of a busy minute is readied on
// a busy machine; 3 s for 100 starts. (A starter is forked and waited for by nothing: 100 were
// readied in 0.06 to 0.6 s with every core busy, where a spawn, which waits for its child's
// exec, had taken up to 3.8 s.)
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
