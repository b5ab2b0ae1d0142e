/*
 * Carries out the EventLoop calls with Qt objects that are children of owner_. A watch or timer is
 * returned as a QtHandle, and dropping the handle stops it. Destroying the loop deletes the
 * sources still there, after which their handles do nothing.
 */
#include "app/run/qteventloop.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

namespace quill {
namespace {

// A watch or a timer may be dropped by its own callback, while the toolkit still delivers its
// event: it is stopped at once and deleted once that delivery is over.
class QtHandle : public EventLoop::Handle {
public:
    explicit QtHandle(QObject *source) : source_(source) {}
    ~QtHandle() override
    {
        if (!source_)
            return;
        if (auto *notifier = qobject_cast<QSocketNotifier *>(source_.data()))
            notifier->setEnabled(false);
        if (auto *timer = qobject_cast<QTimer *>(source_.data()))
            timer->stop();
        source_->disconnect();
        source_->deleteLater();
    }

private:
    // Turns null when owner_ deletes the source first, so a handle may outlive the loop.
    QPointer<QObject> source_;
};

}  // namespace

QtEventLoop::QtEventLoop() : owner_(std::make_unique<QObject>()) {}

QtEventLoop::~QtEventLoop() = default;

std::unique_ptr<EventLoop::Handle> QtEventLoop::whenReadable(int fd, Callback onReadable)
{
    auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, owner_.get());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, std::move(onReadable));
    return std::make_unique<QtHandle>(notifier);
}

std::unique_ptr<EventLoop::Handle> QtEventLoop::after(std::chrono::milliseconds delay,
                                                      Callback onTimeout)
{
    auto *timer = new QTimer(owner_.get());
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, std::move(onTimeout));
    // A delay below zero, as for a moment already past, becomes 0: -20 ms fires as soon as the
    // loop comes round.
    timer->start(std::max(delay, std::chrono::milliseconds::zero()));
    return std::make_unique<QtHandle>(timer);
}

void QtEventLoop::post(Callback work)
{
    // With owner_ as the context the call runs on its thread, and is dropped if owner_ goes first.
    QMetaObject::invokeMethod(owner_.get(), std::move(work), Qt::QueuedConnection);
}

int QtEventLoop::run() { return QCoreApplication::exec(); }

void QtEventLoop::quit(int status) { QCoreApplication::exit(status); }

}  // namespace quill
