#include "platform/launch/childreaper.h"

#include <algorithm>
#include <cerrno>
#include <sys/epoll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quill {
namespace {

// Through syscall(): this C library's header declares pidfd_open without C linkage.
int openPidfd(int processId) { return static_cast<int>(::syscall(SYS_pidfd_open, processId, 0)); }

}  // namespace

ChildReaper::ChildReaper() : epoll_(::epoll_create1(EPOLL_CLOEXEC)) {}

ChildReaper::~ChildReaper()
{
    for (const auto *list : {&children_, &discarded_})
        for (const Child &child : *list)
            if (child.pidfd >= 0)
                ::close(child.pidfd);
    if (epoll_ >= 0)
        ::close(epoll_);
}

void ChildReaper::watch(int processId, std::string commandLine,
                        std::chrono::steady_clock::time_point started)
{
    children_.push_back(opened(processId, std::move(commandLine), started));
}

void ChildReaper::discard(int processId)
{
    discarded_.push_back(opened(processId, {}, std::chrono::steady_clock::now()));
}

// A child that has already ended is a zombie until we collect it, so its pidfd still opens
// and is readable at once.
ChildReaper::Child ChildReaper::opened(int processId, std::string commandLine,
                                       std::chrono::steady_clock::time_point started)
{
    Child child{processId, std::move(commandLine), started, openPidfd(processId)};
    if (child.pidfd >= 0 && epoll_ >= 0) {
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = child.pidfd;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, child.pidfd, &event);
    }
    return child;
}

// The ends are reported only once the list is settled, so a listener may start programs.
void ChildReaper::reap()
{
    std::vector<ProgramEnd> ends;
    std::erase_if(children_, [&](const Child &child) { return collected(child, ends); });
    std::vector<ProgramEnd> unreported;
    std::erase_if(discarded_, [&](const Child &child) { return collected(child, unreported); });
    if (listener_)
        for (const ProgramEnd &end : ends)
            listener_(end);
}

// Closing the pidfd also takes it out of the epoll set.
bool ChildReaper::collected(const Child &child, std::vector<ProgramEnd> &ends)
{
    siginfo_t info{};
    const int done = ::waitid(P_PID, child.processId, &info, WEXITED | WNOHANG);
    // info.si_pid stays 0 while the child runs; ECHILD means someone else collected it.
    const bool ended = done == 0 && info.si_pid == child.processId;
    if (!ended && !(done < 0 && errno == ECHILD))
        return false;
    if (child.pidfd >= 0)
        ::close(child.pidfd);
    if (ended) {
        const auto ran = std::chrono::steady_clock::now() - child.started;
        ends.push_back({child.processId, child.commandLine, info.si_code != CLD_EXITED,
                        info.si_status, std::chrono::duration_cast<std::chrono::milliseconds>(ran)});
    }
    return true;
}

}  // namespace quill
