#include "ui/SCHED/minutetimer.h"

#include "platform/time/clock.h"

#include <QSocketNotifier>

#include <algorithm>

namespace quill {

using namespace std::chrono;

namespace {

// A boundary with starts readied for it: the kernel's wait ends this much before it and the
// rest is spent reading the clock, so that the tick comes within microseconds of the boundary
// rather than after the kernel's wakeup latency and a sleeping core's.
constexpr microseconds kSpinBeforeBusyBoundary{500};

}  // namespace

system_clock::time_point nextMinuteBoundary(system_clock::time_point now, seconds utcOffset)
{
    return floor<minutes>(now + utcOffset) + minutes(1) - utcOffset;
}

MinuteTimer::MinuteTimer(QObject *parent) : MinuteTimer([] { return system_clock::now(); }, parent)
{
}

MinuteTimer::MinuteTimer(WallClock wallClock, QObject *parent)
    : QObject(parent), wallClock_(std::move(wallClock))
{
    if (alarm_.ok()) {
        waitNotifier_ = new QSocketNotifier(alarm_.waitFd(), QSocketNotifier::Read, this);
        clockSetNotifier_ = new QSocketNotifier(alarm_.clockSetFd(), QSocketNotifier::Read, this);
        connect(waitNotifier_, &QSocketNotifier::activated, this, &MinuteTimer::wake);
        connect(clockSetNotifier_, &QSocketNotifier::activated, this, &MinuteTimer::wake);
    } else {
        fallback_.setSingleShot(true);
        fallback_.setTimerType(Qt::PreciseTimer);
        connect(&fallback_, &QTimer::timeout, this, &MinuteTimer::wake);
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
    busyBoundary_ = false;
    fallback_.stop();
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
    auto now = wallClock_();
    const bool clockSet = notified || now < nextBoundary_ - minutes(1);
    if (!clockSet && busyBoundary_ && !aheadAt_ && now < nextBoundary_
        && nextBoundary_ - now <= 2 * kSpinBeforeBusyBoundary)
        now = spinUntil(nextBoundary_);
    if (clockSet || now >= nextBoundary_) {
        aheadAt_.reset();
        busyBoundary_ = false;
        const int utcOffset = SystemClock().at(floor<seconds>(now)).utcOffset;
        nextBoundary_ = nextMinuteBoundary(now, seconds(utcOffset));
        emit timeout();
    } else if (aheadAt_ && now >= *aheadAt_) {
        aheadAt_.reset();
        emit ahead();
    }
    if (active_)
        arm();
}

void MinuteTimer::wakeAheadOfNext(milliseconds lead)
{
    const auto now = wallClock_();
    if (!active_ || now >= nextBoundary_ || now < nextBoundary_ - minutes(1))
        return;
    aheadAt_ = std::max(nextBoundary_ - lead, now);
    busyBoundary_ = true;
    arm();
}

// Bounded by the kernel's clock: a wall clock set back meanwhile must not hold the loop.
system_clock::time_point MinuteTimer::spinUntil(system_clock::time_point boundary) const
{
    const auto giveUp = steady_clock::now() + 4 * kSpinBeforeBusyBoundary;
    auto now = wallClock_();
    while (now < boundary && steady_clock::now() < giveUp)
        now = wallClock_();
    return now;
}

void MinuteTimer::arm()
{
    auto target = nextBoundary_;
    if (aheadAt_)
        target = std::min(*aheadAt_, target);
    else if (busyBoundary_)
        target -= kSpinBeforeBusyBoundary;
    const auto wait = target - wallClock_();
    if (alarm_.ok())
        alarm_.waitFor(wait);
    else
        fallback_.start(ceil<milliseconds>(std::max(wait, system_clock::duration::zero())));
}

}  // namespace quill
