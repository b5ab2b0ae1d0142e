/*
 * Waits in epoll for descriptors, timers and posted work, and runs their callbacks on the thread
 * that calls run(). Each watch and timer is stored under an id that is not used again; epoll hands
 * back a watch's id, or one of two fixed ids for the timerfd and the eventfd, and dispatch() goes
 * by it. The maps of watches and timers have no lock, so they belong to the loop's thread, handles
 * included. The mutex covers just the posted work, the quit flag and the status.
 */
#include "platform/loop/epollloop.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace quill {

using namespace std::chrono;

// The loop holds the lasting reference and handles hold weak ones, so a handle can tell whether
// its loop still exists.
struct EpollLoop::Registry {
    EpollLoop *loop;
};

class EpollLoop::WatchHandle final : public Handle {
public:
    WatchHandle(std::weak_ptr<Registry> registry, Id id) : registry_(std::move(registry)), id_(id) {}
    ~WatchHandle() override
    {
        if (const auto registry = registry_.lock())
            registry->loop->drop(id_);
    }

private:
    std::weak_ptr<Registry> registry_;
    Id id_;
};

class EpollLoop::TimerHandle final : public Handle {
public:
    TimerHandle(std::weak_ptr<Registry> registry, Id id) : registry_(std::move(registry)), id_(id) {}
    ~TimerHandle() override
    {
        if (const auto registry = registry_.lock())
            registry->loop->dropTimer(id_);
    }

private:
    std::weak_ptr<Registry> registry_;
    Id id_;
};

namespace {

bool addToSet(int epoll, int fd, std::uint64_t id)
{
    epoll_event event{};
    // Level-triggered: a descriptor whose callback leaves data unread is reported again at the
    // next wait.
    event.events = EPOLLIN;
    event.data.u64 = id;
    return ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event) == 0;
}

}  // namespace

EpollLoop::EpollLoop()
    : epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      timer_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      wakeup_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      registry_(std::make_shared<Registry>(Registry{this}))
{
    if (epoll_ < 0 || timer_ < 0 || wakeup_ < 0)
        error_ = std::string("the kernel gave no event loop: ") + std::strerror(errno);
    else if (!addToSet(epoll_, timer_, kTimerId) || !addToSet(epoll_, wakeup_, kWakeupId))
        error_ = std::string("the event loop could not watch its own timer: ") + std::strerror(errno);
}

EpollLoop::~EpollLoop()
{
    // Goes first: callbacks destroyed with the maps may own handles, and those must no longer
    // reach into the loop.
    registry_.reset();
    // The caller's descriptors stay open; just the duplicates made here are the loop's to close.
    for (const auto &[id, watch] : watches_)
        if (watch.duplicate)
            ::close(watch.watched);
    for (const int fd : {wakeup_, timer_, epoll_})
        if (fd >= 0)
            ::close(fd);
}

// The kernel keeps one entry per open descriptor in a set, so a descriptor watched a second
// time is watched through a duplicate of its own.
std::unique_ptr<EventLoop::Handle> EpollLoop::whenReadable(int fd, Callback onReadable)
{
    const Id id = nextId_++;
    Watch watch{fd, false, std::make_shared<Callback>(std::move(onReadable))};
    if (!addToSet(epoll_, fd, id) && errno == EEXIST) {
        watch.watched = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        watch.duplicate = watch.watched >= 0;
        if (watch.duplicate)
            addToSet(epoll_, watch.watched, id);
    }
    watches_.emplace(id, std::move(watch));
    return std::make_unique<WatchHandle>(registry_, id);
}

std::unique_ptr<EventLoop::Handle> EpollLoop::after(milliseconds delay, Callback onTimeout)
{
    const Id id = nextId_++;
    // A negative delay counts as zero.
    const auto deadline = steady_clock::now() + std::max(delay, milliseconds(0));
    timers_.emplace(id, Timer{deadline, std::make_shared<Callback>(std::move(onTimeout))});
    dueOrder_.emplace(deadline, id);
    aimTimer();
    return std::make_unique<TimerHandle>(registry_, id);
}

void EpollLoop::post(Callback work)
{
    {
        const std::lock_guard lock(postedLock_);
        posted_.push_back(std::move(work));
    }
    // Written after the lock is released, so the woken thread need not wait for it.
    wake();
}

void EpollLoop::quit(int status)
{
    {
        const std::lock_guard lock(postedLock_);
        quitting_ = true;
        status_ = status;
    }
    wake();
}

bool EpollLoop::quitting()
{
    const std::lock_guard lock(postedLock_);
    return quitting_;
}

void EpollLoop::wake()
{
    // The eventfd adds up what is written: three posts before a read leave 3, and one read clears
    // them all, so runPosted() must take the whole queue.
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wakeup_, &one, sizeof one);
}

int EpollLoop::run()
{
    if (!error_.empty())
        return -1;
    {
        // Clears an earlier quit, so the loop can be run again after it has returned.
        const std::lock_guard lock(postedLock_);
        quitting_ = false;
    }
    epoll_event events[32];
    while (!quitting()) {
        const int count = ::epoll_wait(epoll_, events, 32, -1);
        if (count < 0 && errno != EINTR) {
            error_ = std::string("the event loop's wait failed: ") + std::strerror(errno);
            return -1;
        }
        // An interrupted wait gives -1 and skips this loop. Events left over after a quit are not
        // lost, since epoll reports them again while they remain readable.
        for (int i = 0; i < count && !quitting(); ++i)
            dispatch(events[i].data.u64);
    }
    const std::lock_guard lock(postedLock_);
    return status_;
}

// A watch dropped by an earlier callback of the same wakeup is no longer found.
void EpollLoop::dispatch(Id id)
{
    if (id == kTimerId)
        return runDueTimers();
    if (id == kWakeupId)
        return runPosted();
    const auto found = watches_.find(id);
    if (found == watches_.end())
        return;
    const SharedCallback callback = found->second.callback;  // outlives a drop from within
    (*callback)();
}

// The timers due now, in their order; one made meanwhile, even with no delay, waits for the
// next wakeup, so a timer that makes itself again cannot starve the descriptors.
void EpollLoop::runDueTimers()
{
    std::uint64_t expirations = 0;
    [[maybe_unused]] const ssize_t cleared = ::read(timer_, &expirations, sizeof expirations);
    const auto now = steady_clock::now();
    // The ids are copied first, because callbacks may add or drop timers and so change dueOrder_.
    std::vector<Id> due;
    for (const auto &[deadline, id] : dueOrder_) {
        if (deadline > now)
            break;
        due.push_back(id);
    }
    for (const Id id : due) {
        if (quitting())
            break;
        const auto found = timers_.find(id);
        if (found == timers_.end())
            continue;  // dropped by a callback before it
        const SharedCallback callback = found->second.callback;
        // Removed before the call, so a callback that drops its own handle finds nothing left to
        // erase. The set goes first, as its key needs the deadline held in `found`.
        dueOrder_.erase({found->second.deadline, id});
        timers_.erase(found);
        (*callback)();
    }
    // Also reached after a quit, so due timers that did not run stay stored and are aimed at
    // again.
    aimTimer();
}

void EpollLoop::runPosted()
{
    std::uint64_t count = 0;
    // Read before the swap: work posted in between leaves the eventfd readable, at worst for an
    // empty round. The other way round, the read could swallow the signal for work still queued.
    [[maybe_unused]] const ssize_t cleared = ::read(wakeup_, &count, sizeof count);
    std::vector<Callback> work;
    {
        const std::lock_guard lock(postedLock_);
        // Callbacks run without the lock, so they may post; what they post waits for the next
        // wakeup.
        work.swap(posted_);
    }
    for (std::size_t i = 0; i < work.size(); ++i) {
        if (quitting()) {  // the rest waits for a later run()
            const std::lock_guard lock(postedLock_);
            // Put back in front to keep the order: if B of A, B, C quits, C goes ahead of a D
            // posted meanwhile.
            posted_.insert(posted_.begin(), std::make_move_iterator(work.begin() + i),
                           std::make_move_iterator(work.end()));
            return;
        }
        work[i]();
    }
}

// The entry is removed by descriptor number, so a handle must go before its descriptor is closed.
// A duplicate is removed from the set before closing, since the caller's descriptor keeps the same
// open file alive and the entry with it.
void EpollLoop::drop(Id id)
{
    const auto found = watches_.find(id);
    if (found == watches_.end())
        return;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, found->second.watched, nullptr);
    if (found->second.duplicate)
        ::close(found->second.watched);
    watches_.erase(found);
}

void EpollLoop::dropTimer(Id id)
{
    // A timer that has fired is already gone, so dropping its handle later does nothing.
    const auto found = timers_.find(id);
    if (found == timers_.end())
        return;
    dueOrder_.erase({found->second.deadline, id});
    timers_.erase(found);
    aimTimer();
}

// The timer is aimed as a span from now rather than at an instant: a clock shifted in user
// space (as libfaketime does) translates every instant it is handed as one of the wall clock,
// whatever the clock of the timer.
void EpollLoop::aimTimer()
{
    if (timer_ < 0)
        return;
    // Left at zero, the setting disarms the timer, which is right when no timer is left.
    itimerspec setting{};
    if (!dueOrder_.empty()) {
        // At least one nanosecond: a deadline already past would otherwise give zero or less, and
        // zero disarms the timer instead of firing it.
        const auto wait = std::max(duration_cast<nanoseconds>(dueOrder_.begin()->first - steady_clock::now()),
                                   nanoseconds(1));
        // A wait of 1500 ms becomes 1 second and 500,000,000 nanoseconds.
        setting.it_value.tv_sec = static_cast<time_t>(duration_cast<seconds>(wait).count());
        setting.it_value.tv_nsec = static_cast<long>((wait % seconds(1)).count());
    }
    ::timerfd_settime(timer_, 0, &setting, nullptr);
}

}  // namespace quill
