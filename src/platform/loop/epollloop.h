#pragma once
// The event loop of the windowless run, on the kernel alone: one epoll set that holds the
// watched descriptors, a timerfd on CLOCK_MONOTONIC aimed at the earliest timer, and an eventfd
// that post() and quit() write to, so they may be called from any thread. Timers are kept in
// the order of their deadlines, those of one deadline in the order they were made.
//
// A handle may be dropped while its own callback runs, or another's: the callback that runs is
// kept alive until it returns, and a watch or timer dropped meanwhile is not called again, even
// when the kernel had already reported it in the same wakeup. A handle that outlives its loop
// may still be dropped, and then does nothing.

#include "platform/loop/eventloop.h"

#include <cstdint>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quill {

class EpollLoop final : public EventLoop {
public:
    EpollLoop();
    ~EpollLoop() override;
    EpollLoop(const EpollLoop &) = delete;
    EpollLoop &operator=(const EpollLoop &) = delete;

    // Why the kernel refused the loop's descriptors, empty when it has them all; without
    // them run() returns at once with -1.
    const std::string &error() const { return error_; }

    std::unique_ptr<Handle> whenReadable(int fd, Callback onReadable) override;
    std::unique_ptr<Handle> after(std::chrono::milliseconds delay, Callback onTimeout) override;
    void post(Callback work) override;
    int run() override;
    void quit(int status) override;

private:
    using Id = std::uint64_t;
    using SharedCallback = std::shared_ptr<Callback>;
    struct Watch {
        int watched;  // the descriptor in the epoll set: the caller's, or a duplicate of it
        bool duplicate;
        SharedCallback callback;
    };
    struct Timer {
        std::chrono::steady_clock::time_point deadline;
        SharedCallback callback;
    };
    struct Registry;  // what handles reach, and stop reaching when the loop goes
    class WatchHandle;
    class TimerHandle;

    void drop(Id watch);
    void dropTimer(Id timer);
    void dispatch(Id id);
    void runDueTimers();
    void runPosted();
    void aimTimer();
    void wake();
    bool quitting();

    std::string error_;
    int epoll_ = -1;
    int timer_ = -1;
    int wakeup_ = -1;
    Id nextId_ = kFirstWatch;
    std::unordered_map<Id, Watch> watches_;
    std::unordered_map<Id, Timer> timers_;
    std::set<std::pair<std::chrono::steady_clock::time_point, Id>> dueOrder_;
    std::shared_ptr<Registry> registry_;

    std::mutex postedLock_;  // post() and quit() may come from another thread
    std::vector<Callback> posted_;
    bool quitting_ = false;
    int status_ = 0;

    static constexpr Id kTimerId = 0;
    static constexpr Id kWakeupId = 1;
    static constexpr Id kFirstWatch = 2;
};

}  // namespace quill
