#pragma once
// The timer tmrSched, which wakes the scheduling tick at each minute boundary of the wall clock
// and at once when the clock is set, on the event loop of either run. No Qt.
//
// It aims at the boundary that the wall clock (as the process reads it) puts next, waits that
// long on a kernel timer that is not the wall clock (platform/time/wallclockalarm.h), and reads the
// clock again on waking: a wakeup that comes before the boundary waits for the rest, so no
// minute is handled early. Idle, that is one wakeup a minute.

#include "platform/loop/eventloop.h"
#include "platform/time/clock.h"
#include "platform/time/wallclockalarm.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quill {

// The first boundary of a minute of the local wall clock after `now`, for a zone
// `utcOffset` east of UTC (an offset of whole minutes puts it on the UTC minute).
std::chrono::system_clock::time_point nextMinuteBoundary(std::chrono::system_clock::time_point now,
                                                         std::chrono::seconds utcOffset);

class MinuteTimer {
public:
    using Callback = std::function<void()>;

    // Runs on `loop` from the moment it is made. It reads the wall clock and the zone from
    // `clock` (Clock::wallNow, Clock::at), which must outlive it.
    MinuteTimer(EventLoop &loop, const Clock &clock);
    ~MinuteTimer();
    MinuteTimer(const MinuteTimer &) = delete;
    MinuteTimer &operator=(const MinuteTimer &) = delete;

    // Called at each minute boundary (never before it), at once when the clock was set, and
    // once at start. After a stall or a sleep it comes as soon as the event loop runs again.
    void onTimeout(Callback timeout) { timeout_ = std::move(timeout); }
    // Called at the wakeup wakeAheadOfNext() asked for, before the boundary and its timeout.
    void onAhead(Callback ahead) { ahead_ = std::move(ahead); }

    // Once the event loop runs, a first timeout at once, then one at each boundary.
    void start();
    void stop();
    bool isActive() const { return active_; }

    // Asks for one ahead call `lead` before the coming boundary, for work that readies that
    // boundary's tick; as soon as the event loop runs when that moment has passed but the
    // boundary has not. The boundary, or a clock that is set, takes the request back.
    void wakeAheadOfNext(std::chrono::milliseconds lead);

private:
    void wake();
    void arm();

    EventLoop &loop_;
    const Clock &clock_;
    Callback timeout_;
    Callback ahead_;
    WallClockAlarm alarm_;
    std::unique_ptr<EventLoop::Handle> waitWatch_;
    std::unique_ptr<EventLoop::Handle> clockSetWatch_;
    std::unique_ptr<EventLoop::Handle> fallback_;  // the wait where the kernel gave no timers
    std::chrono::system_clock::time_point nextBoundary_{};
    std::optional<std::chrono::system_clock::time_point> aheadAt_;
    bool active_ = false;
};

}  // namespace quill
