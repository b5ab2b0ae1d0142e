#pragma once
// Collecting the programs the launcher started as soon as each one ends, so that none lingers
// as a zombie, and telling a listener how each one ended.
//
// Every watched child gets a pidfd, all of them gathered in one epoll descriptor: that
// descriptor becomes readable when a child has ended, so an event loop can watch it and call
// reap() then, with no polling. Where the kernel has no pidfds, descriptor() never becomes
// readable and only the calls to reap() that someone makes anyway collect the children.
// Only the watched children are waited for, never those of other code.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quill {

struct ProgramEnd {
    int processId = 0;
    std::string commandLine;         // as the launcher was given it
    bool bySignal = false;           // ended by a signal rather than by exiting
    int status = 0;                  // the exit status, or the number of that signal
    std::chrono::milliseconds ran{}; // from the start until it was collected
    std::string outputFile = {};     // what it printed (outputcapture.h); empty for none
};

using ProgramEndListener = std::function<void(const ProgramEnd &)>;

class ChildReaper {
public:
    struct Child {
        int processId = 0;
        std::string commandLine;
        std::chrono::steady_clock::time_point started;
        int pidfd = -1;
    };

    ChildReaper();
    ~ChildReaper();  // children still running are left to run; they are not waited for
    ChildReaper(const ChildReaper &) = delete;
    ChildReaper &operator=(const ChildReaper &) = delete;

    // Watches a child that was just started; `started` was taken just before it was.
    void watch(int processId, std::string commandLine, std::chrono::steady_clock::time_point started);
    // Collects a child that ran nothing of the user's (a start readied and then not used) once
    // it ends, like a watched one, but never lists or reports it.
    void discard(int processId);
    // Collects every watched child that has ended and reports each to the listener; never waits.
    void reap();
    // Readable while a watched child has ended and has not been collected.
    int descriptor() const { return epoll_; }
    void setListener(ProgramEndListener listener) { listener_ = std::move(listener); }

    // The watched children that have not been collected yet.
    const std::vector<Child> &children() const { return children_; }

private:
    bool collected(const Child &child, std::vector<ProgramEnd> &ends);
    Child opened(int processId, std::string commandLine, std::chrono::steady_clock::time_point started);

    int epoll_ = -1;
    std::vector<Child> children_;
    std::vector<Child> discarded_;
    ProgramEndListener listener_;
};

}  // namespace quill
