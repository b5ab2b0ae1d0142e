#pragma once
// Starting a task's program. Implementations return at once and never wait for the program.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace quill {

struct LaunchRequest {
    std::string program;      // the task's Path, taken as a whole (blanks and all)
    std::string parameters;   // the task's CmdLine, split into words by the launcher
    std::string commandLine;  // Path, or Path, one blank and CmdLine: for display and logs
    int showValue = 0;        // 1, 2, 3, 4, 6 or 0, from WinStyle
    int taskNo = 0;           // the task it starts and its name, for the history
    std::string taskName = {};
    std::string madeUpFor = {};  // a start made up for a missed one: that minute, for the history
    std::string retry = {};      // a start made again after a failure: "retry 2 of 3"

    bool operator==(const LaunchRequest &) const = default;
};

struct LaunchResult {
    bool started = false;
    int processId = 0;
    std::string reason;  // why the program could not be started, in words for the user
    // Left to a start readied for this minute, which runs the program on its own: whether it
    // ran comes later, to the outcome listener of the launcher that readied it. Until then
    // `started` is true and `processId` is the starter's, which the program keeps.
    bool pending = false;
    // For the outcome of a pending start: when its program started, or failed to, on the wall
    // clock (its boundary, or its readying when that came later); else unset.
    std::chrono::system_clock::time_point startedAt{};
    // Not started, by the task's own choice (its previous run still runs): no failure.
    bool skipped = false;
};

// How a started program ended, as whoever collects the launcher's children tells it.
struct ProgramEnd {
    int processId = 0;
    std::string commandLine;                             // as the launcher was given it
    bool bySignal = false;                               // ended by a signal rather than by exiting
    int status = 0;                                      // the exit status, or the number of that signal
    std::chrono::milliseconds ran{};                     // from the start until it ended
    std::string outputFile = {};                         // what it printed (outputcapture.h); empty for none
    std::chrono::system_clock::time_point endedAt = {};  // on the wall clock
};

using ProgramEndListener = std::function<void(const ProgramEnd &)>;

class Launcher {
public:
    virtual ~Launcher() = default;
    virtual LaunchResult launch(const LaunchRequest &request) = 0;
    // Starts the programs of several requests at once, in their order, with the result of
    // each; a launcher that can start them side by side does.
    virtual std::vector<LaunchResult> launchAll(const std::vector<LaunchRequest> &requests)
    {
        std::vector<LaunchResult> results;
        for (const LaunchRequest &request : requests)
            results.push_back(launch(request));
        return results;
    }
    // Says which requests are due at `boundary`, the instant a minute begins on the wall
    // clock, so that a launcher can do ahead what their starts need and start them at that
    // instant without waiting for the call that asks for them; nothing starts before it. Each
    // call replaces the one before: what it no longer lists is withdrawn, unless its boundary
    // has come, and an empty list withdraws everything still to come.
    virtual void readyStarts(const std::vector<LaunchRequest> & /*requests*/,
                             std::chrono::system_clock::time_point /*boundary*/)
    {
    }
    // For a minute whose tick came too late to start anything (the scheduler was stopped over
    // its boundary): which of the requests a start readied for it has started on its own,
    // now the request's (as launchAll would leave it); starts nothing.
    virtual std::vector<bool> takeReadied(const std::vector<LaunchRequest> &requests)
    {
        return std::vector<bool>(requests.size(), false);
    }
    // Collects the started programs that have ended, so that none lingers as a zombie; never
    // waits. The event loop calls it as soon as a program ends (app/launcherwatch.h); the
    // scheduling tick calls it too, for a system where the end cannot be watched.
    virtual void reapFinished() {}
};

}  // namespace quill
