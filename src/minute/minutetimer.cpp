#include "minute/minutetimer.h"

#include "platform/time/clock.h"

#include <algorithm>

namespace quill {

using namespace std::chrono;

system_clock::time_point nextMinuteBoundary(system_clock::time_point now, seconds utcOffset)
{
    return floor<minutes>(now + utcOffset) + minutes(1) - utcOffset;
}

MinuteTimer::MinuteTimer(EventLoop &loop, const Clock &clock) : loop_(loop), clock_(clock)
{
    if (alarm_.ok()) {
        waitWatch_ = loop_.whenReadable(alarm_.waitFd(), [this] { wake(); });
        clockSetWatch_ = loop_.whenReadable(alarm_.clockSetFd(), [this] { wake(); });
    }
    start();
}

MinuteTimer::~MinuteTimer() = default;

void MinuteTimer::start()
{
    active_ = true;
    nextBoundary_ = {};  // long past: the first wakeup is due
    arm();
}

void MinuteTimer::stop()
{
    active_ = false;
    aheadAt_.reset();
    fallback_.reset();
    if (alarm_.ok())
        alarm_.cancelWait();
}

// The next boundary is taken from the reading before the tick, so a tick that runs past it is
// followed by a wakeup at once rather than a minute later. Every wakeup aims again from what
// the clock says: a clock set back without the kernel's notice (libfaketime sets none) is
// seen at the next wakeup, which then counts as a clock that was set.
void MinuteTimer::wake()
{
    if (alarm_.ok())
        alarm_.clearWait();
    const bool notified = alarm_.ok() && alarm_.takeClockSet();
    if (!active_)
        return;
    const auto now = clock_.wallNow();
    const bool clockSet = notified || now < nextBoundary_ - minutes(1);
    if (clockSet || now >= nextBoundary_) {
        aheadAt_.reset();
        const int utcOffset = clock_.at(floor<seconds>(now)).utcOffset;
        nextBoundary_ = nextMinuteBoundary(now, seconds(utcOffset));
        if (timeout_)
            timeout_();
    } else if (aheadAt_ && now >= *aheadAt_) {
        aheadAt_.reset();
        if (ahead_)
            ahead_();
    }
    if (active_)
        arm();
}

void MinuteTimer::wakeAheadOfNext(milliseconds lead)
{
    const auto now = clock_.wallNow();
    if (!active_ || now >= nextBoundary_ || now < nextBoundary_ - minutes(1))
        return;
    aheadAt_ = std::max(nextBoundary_ - lead, now);
    arm();
}

void MinuteTimer::arm()
{
    const auto target = aheadAt_ ? std::min(*aheadAt_, nextBoundary_) : nextBoundary_;
    const auto wait = target - clock_.wallNow();
    if (alarm_.ok())
        alarm_.waitFor(wait);
    else
        fallback_ = loop_.after(ceil<milliseconds>(std::max(wait, system_clock::duration::zero())),
                                [this] { wake(); });
}

}  // namespace quill
