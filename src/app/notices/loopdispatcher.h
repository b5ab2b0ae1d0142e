#pragma once
// The toolkit's events on a run's own loop, for the notices of a process that has no
// application object (the windowless run, --run): the main thread's event dispatcher, whose
// socket notifiers (those that wait to read: the loop watches nothing else, and the bus
// library's own descriptors are its thread's) and timers are watches and timers of the run's
// EventLoop, and whose wakeUp, which the bus library's thread calls when it hands in a reply
// or a signal, posts the delivery of the queued events to that loop. So the notices' objects
// live on the run's thread and are called there, one callback at a time, with the run's own.
//
// It belongs to the application object, which the module keeps for the process's life; a loop
// is attached while notices are on it and detached before it goes.

#include "platform/loop/eventloop.h"

#include <QAbstractEventDispatcher>

#include <map>
#include <memory>
#include <mutex>

namespace quill {

class LoopDispatcher final : public QAbstractEventDispatcher {
public:
    LoopDispatcher() = default;

    // From now on the events wait on `loop`; null: on none (every watch and timer dropped).
    void attach(EventLoop *loop);

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override;
    void registerSocketNotifier(QSocketNotifier *notifier) override;
    void unregisterSocketNotifier(QSocketNotifier *notifier) override;
    void registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object) override;
    bool unregisterTimer(int timerId) override;
    bool unregisterTimers(QObject *object) override;
    QList<TimerInfo> registeredTimers(QObject *object) const override;
    int remainingTime(int timerId) override;
    void wakeUp() override;  // from any thread
    void interrupt() override {}

private:
    struct Timer {
        QObject *object;
        qint64 interval;
        Qt::TimerType type;
        std::chrono::steady_clock::time_point deadline;
        std::unique_ptr<EventLoop::Handle> handle;
    };
    void arm(int timerId, Timer &timer);
    void watch(QSocketNotifier *notifier);
    void deliverPosted();

    std::mutex loopLock_;  // wakeUp() reads the loop from the bus library's thread
    EventLoop *loop_ = nullptr;
    bool wakePending_ = false;
    std::map<QSocketNotifier *, std::unique_ptr<EventLoop::Handle>> notifiers_;
    std::map<int, Timer> timers_;
};

}  // namespace quill
