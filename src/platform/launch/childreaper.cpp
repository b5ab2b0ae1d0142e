#include "platform/launch/childreaper.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quill {
namespace {

// Through syscall(): this C library's header declares pidfd_open without C linkage.
int openPidfd(int processId) { return static_cast<int>(::syscall(SYS_pidfd_open, processId, 0)); }

constexpr std::uint64_t kStopSerial = 0;

void closeIfOpen(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

}  // namespace

ChildReaper::ChildReaper()
    : epoll_(::epoll_create1(EPOLL_CLOEXEC)), ended_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)),
      stop_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kStopSerial;
    if (epoll_ >= 0 && ended_ >= 0 && stop_ >= 0
        && ::epoll_ctl(epoll_, EPOLL_CTL_ADD, stop_, &event) == 0)
        waiter_ = std::thread([this] { noteEnds(); });
}

ChildReaper::~ChildReaper()
{
    if (waiter_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t told = ::write(stop_, &one, sizeof one);
        waiter_.join();
    }
    for (const auto *list : {&expected_, &children_, &discarded_})
        for (const Child &child : *list)
            closeIfOpen(child.pidfd);
    for (const int fd : {epoll_, ended_, stop_})
        closeIfOpen(fd);
}

// The waiting thread: each pidfd is reported once (EPOLLONESHOT), as it stays readable until
// its child is collected.
void ChildReaper::noteEnds()
{
    epoll_event events[16];
    for (;;) {
        const int ready = ::epoll_wait(epoll_, events, 16, -1);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return;
        const EndTime now = endNow();
        bool noted = false;
        {
            const std::lock_guard lock(endsLock_);
            for (int i = 0; i < ready; ++i) {
                const std::uint64_t serial = events[i].data.u64;
                if (serial == kStopSerial)
                    return;
                endTimes_.emplace(serial, now);
                noted = true;
            }
        }
        const std::uint64_t one = 1;
        if (noted)
            [[maybe_unused]]
            const ssize_t told = ::write(ended_, &one, sizeof one);
    }
}

void ChildReaper::expect(int processId)
{
    expected_.push_back(opened(processId, {}, {}));
}

void ChildReaper::watch(int processId, std::string commandLine,
                        std::chrono::steady_clock::time_point started)
{
    children_.push_back(taken(processId, std::move(commandLine), started));
}

void ChildReaper::discard(int processId)
{
    discarded_.push_back(taken(processId, {}, std::chrono::steady_clock::now()));
}

// The child expect() opened, or a new one.
ChildReaper::Child ChildReaper::taken(int processId, std::string commandLine,
                                      std::chrono::steady_clock::time_point started)
{
    const auto found = std::find_if(expected_.begin(), expected_.end(),
                                    [&](const Child &child) { return child.processId == processId; });
    if (found == expected_.end())
        return opened(processId, std::move(commandLine), started);
    Child child = std::move(*found);
    expected_.erase(found);
    child.commandLine = std::move(commandLine);
    child.started = started;
    return child;
}

// A child that has already ended is a zombie until we collect it, so its pidfd still opens
// and is readable at once.
ChildReaper::Child ChildReaper::opened(int processId, std::string commandLine,
                                       std::chrono::steady_clock::time_point started)
{
    Child child{processId, std::move(commandLine), started, openPidfd(processId), ++lastSerial_};
    if (child.pidfd >= 0 && epoll_ >= 0) {
        epoll_event event{};
        event.events = EPOLLIN | EPOLLONESHOT;
        event.data.u64 = child.serial;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, child.pidfd, &event);
    }
    return child;
}

// The ends are reported only once the list is settled, so a listener may start programs.
void ChildReaper::reap()
{
    std::uint64_t waiting = 0;
    [[maybe_unused]] const ssize_t cleared = ::read(ended_, &waiting, sizeof waiting);
    std::vector<ProgramEnd> ends;
    std::erase_if(children_, [&](const Child &child) { return collected(child, ends); });
    std::vector<ProgramEnd> unreported;
    std::erase_if(discarded_, [&](const Child &child) { return collected(child, unreported); });
    forgetStrayEndTimes();
    if (listener_)
        for (const ProgramEnd &end : ends)
            listener_(end);
}

// When the thread noted the child's end; forgotten once asked for.
std::optional<ChildReaper::EndTime> ChildReaper::endTimeOf(const Child &child)
{
    const std::lock_guard lock(endsLock_);
    const auto found = endTimes_.find(child.serial);
    if (found == endTimes_.end())
        return std::nullopt;
    const EndTime time = found->second;
    endTimes_.erase(found);
    return time;
}

// The run time is measured on the steady clock, as the start was.
ChildReaper::EndTime ChildReaper::endNow() const
{
    return {std::chrono::steady_clock::now(), clock_.load()->wallNow()};
}

// An end the thread noted just after its child was collected (it had the event already).
void ChildReaper::forgetStrayEndTimes()
{
    const auto listed = [this](std::uint64_t serial) {
        for (const auto *list : {&expected_, &children_, &discarded_})
            for (const Child &child : *list)
                if (child.serial == serial)
                    return true;
        return false;
    };
    const std::lock_guard lock(endsLock_);
    std::erase_if(endTimes_, [&](const auto &entry) { return !listed(entry.first); });
}

// Closing the pidfd also takes it out of the epoll set. A child collected before the thread
// noted its end ended about now.
bool ChildReaper::collected(const Child &child, std::vector<ProgramEnd> &ends)
{
    siginfo_t info{};
    const int done = ::waitid(P_PID, child.processId, &info, WEXITED | WNOHANG);
    // info.si_pid stays 0 while the child runs; ECHILD means someone else collected it.
    const bool ended = done == 0 && info.si_pid == child.processId;
    if (!ended && !(done < 0 && errno == ECHILD))
        return false;
    closeIfOpen(child.pidfd);
    const EndTime end = endTimeOf(child).value_or(endNow());
    if (ended)
        ends.push_back({child.processId, child.commandLine, info.si_code != CLD_EXITED, info.si_status, std::chrono::duration_cast<std::chrono::milliseconds>(end.steady - child.started), {}, end.wall});
    return true;
}

}  // namespace quill
