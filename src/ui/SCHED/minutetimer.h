#pragma once
// The timer tmrSched, which wakes the scheduling tick at each minute boundary of the wall clock
// and at once when the clock is set. QtCore only, so the windowless run uses it too.
//
// It aims at the boundary that the wall clock (as the process reads it) puts next, waits that
// long on a kernel timer that is not the wall clock (platform/time/wallclockalarm.h), and reads the
// clock again on waking: a wakeup that comes before the boundary waits for the rest, so no
// minute is handled early. Idle, that is one wakeup a minute.

#include "platform/time/wallclockalarm.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

class QSocketNotifier;

namespace quill {

// The first boundary of a minute of the local wall clock after `now`, for a zone
// `utcOffset` east of UTC (an offset of whole minutes puts it on the UTC minute).
std::chrono::system_clock::time_point nextMinuteBoundary(std::chrono::system_clock::time_point now,
                                                         std::chrono::seconds utcOffset);

class MinuteTimer : public QObject {
    Q_OBJECT
public:
    using WallClock = std::function<std::chrono::system_clock::time_point()>;

    // Runs from the moment it is made. `wallClock` reads the wall clock (tests shift it).
    explicit MinuteTimer(QObject *parent = nullptr);
    explicit MinuteTimer(WallClock wallClock, QObject *parent = nullptr);
    ~MinuteTimer() override;

    // Once the event loop runs, a first timeout at once, then one at each boundary.
    void start();
    void stop();
    bool isActive() const { return active_; }

    // Asks for one ahead() `lead` before the coming boundary, for work that readies that
    // boundary's tick; as soon as the event loop runs when that moment has passed but the
    // boundary has not. The boundary, or a clock that is set, takes the request back.
    void wakeAheadOfNext(std::chrono::milliseconds lead);

signals:
    // At each minute boundary (never before it), at once when the clock was set, and once at
    // start. After a stall or a sleep it comes as soon as the event loop runs again.
    void timeout();
    // The wakeup wakeAheadOfNext() asked for, before the boundary and its timeout().
    void ahead();

private:
    void wake();
    void arm();

    WallClock wallClock_;
    WallClockAlarm alarm_;
    QSocketNotifier *waitNotifier_ = nullptr;
    QSocketNotifier *clockSetNotifier_ = nullptr;
    QTimer fallback_;  // the wait where the kernel gave no timers
    std::chrono::system_clock::time_point nextBoundary_{};
    std::optional<std::chrono::system_clock::time_point> aheadAt_;
    bool active_ = false;
};

}  // namespace quill
