#pragma once
// Collecting the programs the launcher started as soon as each one ends, so that none lingers
// as a zombie, and telling a listener how each one ended and when.
//
// Every watched child gets a pidfd, all of them gathered in one epoll set that a thread of its
// own waits on: it notes the instant each pidfd says its program ended and makes descriptor()
// readable, so an event loop can watch that and call reap() then, with no polling. The instant
// is the end's own, however late the loop gets to it (a busy minute, a slow history), so
// programs that end together each keep their own run time. Where the kernel has no pidfds,
// descriptor() never becomes readable and only the calls to reap() that someone makes anyway
// collect the children, at the time of the call. Only the watched children are waited for,
// never those of other code. The instant on the wall clock is read from the clock it is given
// (Clock::wallNow), the system's until set.

#include "platform/launch/launcher.h"
#include "platform/time/clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quill {

class ChildReaper {
public:
    struct Child {
        int processId = 0;
        std::string commandLine;
        std::chrono::steady_clock::time_point started;
        int pidfd = -1;
        std::uint64_t serial = 0;  // names the child to the waiting thread
    };

    ChildReaper();
    ~ChildReaper();  // children still running are left to run; they are not waited for
    ChildReaper(const ChildReaper &) = delete;
    ChildReaper &operator=(const ChildReaper &) = delete;

    // A child whose fate is told later by watch() or discard() (a readied start, which may end
    // before its answer is read): its end is noted from now on.
    void expect(int processId);
    // Watches a child that was just started; `started` was taken just before it was.
    void watch(int processId, std::string commandLine, std::chrono::steady_clock::time_point started);
    // Collects a child that ran nothing of the user's (a start readied and then not used) once
    // it ends, like a watched one, but never lists or reports it.
    void discard(int processId);
    // Collects every watched child that has ended and reports each to the listener; never waits.
    void reap();
    // Readable while a watched child has ended and has not been collected.
    int descriptor() const { return ended_; }
    void setListener(ProgramEndListener listener) { listener_ = std::move(listener); }
    // The wall clock the ends are stamped on; read by the waiting thread too, so it must be
    // safe to read from another thread, and outlive this.
    void setClock(const Clock &clock) { clock_.store(&clock); }

    // The watched children that have not been collected yet.
    const std::vector<Child> &children() const { return children_; }

private:
    struct EndTime {
        std::chrono::steady_clock::time_point steady;
        std::chrono::system_clock::time_point wall;
    };

    bool collected(const Child &child, std::vector<ProgramEnd> &ends);
    Child opened(int processId, std::string commandLine, std::chrono::steady_clock::time_point started);
    Child taken(int processId, std::string commandLine, std::chrono::steady_clock::time_point started);
    void noteEnds();
    std::optional<EndTime> endTimeOf(const Child &child);
    void forgetStrayEndTimes();
    EndTime endNow() const;

    int epoll_ = -1;
    int ended_ = -1;  // eventfd: a noted end waits
    int stop_ = -1;   // eventfd: the thread is to end
    std::uint64_t lastSerial_ = 0;
    std::vector<Child> expected_;
    std::vector<Child> children_;
    std::vector<Child> discarded_;
    ProgramEndListener listener_;
    SystemClock systemClock_;
    std::atomic<const Clock *> clock_{&systemClock_};
    std::mutex endsLock_;
    std::map<std::uint64_t, EndTime> endTimes_;  // by serial, noted by the thread
    std::thread waiter_;
};

}  // namespace quill
