/*
 * Runs Qt's timers, read notifiers and posted events on an EventLoop. Registrations stay in two
 * maps whether or not a loop is attached, and attach() sets up the watches and timers anew from
 * them. A wakeup posts deliverPosted() to the loop, which sends the queued events. loopLock_ is
 * taken only for loop_ and wakePending_, because wakeups come from other threads; the maps have no
 * lock and belong to the loop's thread.
 */
#include "app/notices/loopdispatcher.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimerEvent>

namespace quill {

void LoopDispatcher::attach(EventLoop *loop)
{
    {
        // The lock ends with this block, since wakeUp() below takes the same non-recursive mutex.
        const std::lock_guard lock(loopLock_);
        loop_ = loop;
        wakePending_ = false;
    }
    for (auto &[notifier, handle] : notifiers_) {
        handle.reset();
        watch(notifier);
    }
    // Timers start over with their whole interval: one that is 900 ms into 1000 waits another 1000
    // on the new loop.
    for (auto &[id, timer] : timers_) {
        timer.handle.reset();
        if (loop)
            arm(id, timer);
    }
    if (loop)
        wakeUp();  // whatever was queued while no loop was there
}

// Only posted events are delivered here; the watches and timers call their objects themselves.
bool LoopDispatcher::processEvents(QEventLoop::ProcessEventsFlags)
{
    emit awake();
    QCoreApplication::sendPostedEvents();
    return true;
}

void LoopDispatcher::watch(QSocketNotifier *notifier)
{
    if (loop_ == nullptr || notifier->type() != QSocketNotifier::Read)
        return;
    notifiers_[notifier] = loop_->whenReadable(static_cast<int>(notifier->socket()), [notifier] {
        QEvent activated(QEvent::SockAct);
        QCoreApplication::sendEvent(notifier, &activated);
    });
}

void LoopDispatcher::registerSocketNotifier(QSocketNotifier *notifier)
{
    // The entry is made even when nothing can be watched yet, so that attach() finds it later.
    notifiers_[notifier];
    watch(notifier);
}

void LoopDispatcher::unregisterSocketNotifier(QSocketNotifier *notifier)
{
    notifiers_.erase(notifier);
}

// A repeating timer is armed again before its object is told, which may stop it.
void LoopDispatcher::arm(int timerId, Timer &timer)
{
    const auto interval = std::chrono::milliseconds(timer.interval);
    // Counted from now, not from the last deadline: a 1000 ms timer that fires at 1020 is next due
    // at 2020.
    timer.deadline = std::chrono::steady_clock::now() + interval;
    timer.handle = loop_->after(interval, [this, timerId] {
        // Looked up by id, as the timer may have been unregistered since it was armed.
        const auto found = timers_.find(timerId);
        if (found == timers_.end())
            return;
        QObject *object = found->second.object;
        arm(timerId, found->second);
        QTimerEvent expired(timerId);
        QCoreApplication::sendEvent(object, &expired);
    });
}

void LoopDispatcher::registerTimer(int timerId, qint64 interval, Qt::TimerType timerType, QObject *object)
{
    Timer &timer = timers_[timerId] = Timer{object, interval, timerType, {}, nullptr};
    if (loop_)
        arm(timerId, timer);
}

bool LoopDispatcher::unregisterTimer(int timerId)
{
    return timers_.erase(timerId) > 0;
}

bool LoopDispatcher::unregisterTimers(QObject *object)
{
    const auto before = timers_.size();
    std::erase_if(timers_, [object](const auto &entry) { return entry.second.object == object; });
    return timers_.size() != before;
}

QList<QAbstractEventDispatcher::TimerInfo> LoopDispatcher::registeredTimers(QObject *object) const
{
    QList<TimerInfo> found;
    for (const auto &[id, timer] : timers_)
        if (timer.object == object)
            found.append(TimerInfo(id, static_cast<int>(timer.interval), timer.type));
    return found;
}

int LoopDispatcher::remainingTime(int timerId)
{
    const auto found = timers_.find(timerId);
    if (found == timers_.end())
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        found->second.deadline - std::chrono::steady_clock::now());
    // Whole milliseconds, rounded down and never negative: 2.7 ms left gives 2, an overdue timer
    // 0.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// Many wakeups before the loop comes round make one delivery.
void LoopDispatcher::wakeUp()
{
    const std::lock_guard lock(loopLock_);
    if (loop_ == nullptr || wakePending_)
        return;
    wakePending_ = true;
    loop_->post([this] { deliverPosted(); });
}

void LoopDispatcher::deliverPosted()
{
    {
        const std::lock_guard lock(loopLock_);
        if (!wakePending_)
            return;  // a delivery posted to a loop since detached
        // Cleared before the delivery, so that an event posted meanwhile asks for another; the
        // lock is let go first too, since posting an event calls wakeUp().
        wakePending_ = false;
    }
    emit awake();
    QCoreApplication::sendPostedEvents();
}

}  // namespace quill
