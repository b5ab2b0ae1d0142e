#include "minute/minutetimer.h"

#include "platform/time/clock.h"

#include <algorithm>

namespace quill {

using namespace std::chrono;

namespace {

// What a wakeup of the timer is, told against the boundary it aims at. It says only whether
// the tick is due; what the minute then is (on time, late, a clock set back...) the tick tells
// itself (minute/wakeup.h).
enum class TimerWakeup {
    // The kernel said the clock was set, or the reading lies more than a minute before the
    // boundary aimed at (a clock set back without the kernel's notice): the tick is due now.
    clockSet,
    // The boundary aimed at has come or passed: the tick is due.
    boundary,
    // Before the boundary, at or past the ahead moment asked for.
    ahead,
    // Before the boundary and any ahead moment: the timer waits for the rest.
    early,
};

TimerWakeup classifyTimerWakeup(system_clock::time_point now, bool clockSetNotified,
                                system_clock::time_point boundary,
                                const std::optional<system_clock::time_point> &aheadAt)
{
    if (clockSetNotified || now < boundary - minutes(1))
        return TimerWakeup::clockSet;
    if (now >= boundary)
        return TimerWakeup::boundary;
    if (aheadAt && now >= *aheadAt)
        return TimerWakeup::ahead;
    return TimerWakeup::early;
}

}  // namespace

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
    switch (classifyTimerWakeup(now, notified, nextBoundary_, aheadAt_)) {
    case TimerWakeup::clockSet:
    case TimerWakeup::boundary: {
        aheadAt_.reset();
        const int utcOffset = clock_.at(floor<seconds>(now)).utcOffset;
        nextBoundary_ = nextMinuteBoundary(now, seconds(utcOffset));
        if (timeout_)
            timeout_();
        break;
    }
    case TimerWakeup::ahead:
        aheadAt_.reset();
        if (ahead_)
            ahead_();
        break;
    case TimerWakeup::early:
        break;
    }
    if (active_)
        arm();
}

void MinuteTimer::wakeAheadOfNext(milliseconds lead)
{
    const auto now = clock_.wallNow();
    // Only in the minute before the boundary aimed at: past it, or with the clock set, the
    // next wakeup is the boundary's own.
    const auto wakeup = classifyTimerWakeup(now, false, nextBoundary_, std::nullopt);
    if (!active_ || wakeup == TimerWakeup::clockSet || wakeup == TimerWakeup::boundary)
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
