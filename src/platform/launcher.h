#pragma once
// Starting a task's program. Implementations return at once and never wait for the program.

#include <string>

namespace quill {

struct LaunchRequest {
    std::string program;      // the task's Path, taken as a whole (blanks and all)
    std::string parameters;   // the task's CmdLine, split into words by the launcher
    std::string commandLine;  // Path, or Path, one blank and CmdLine: for display and logs
    int showValue = 0;        // 1, 2, 3, 4, 6 or 0, from WinStyle
    int taskNo = 0;           // the task it starts and its name, for the history
    std::string taskName = {};
};

struct LaunchResult {
    bool started = false;
    int processId = 0;
    std::string reason;  // why the program could not be started, in words for the user
};

class Launcher {
public:
    virtual ~Launcher() = default;
    virtual LaunchResult launch(const LaunchRequest &request) = 0;
    // Collects the started programs that have ended, so that none lingers as a zombie; never
    // waits. The event loop calls it as soon as a program ends (app/programendwatch.h); the
    // scheduling tick calls it too, for a system where the end cannot be watched.
    virtual void reapFinished() {}
};

}  // namespace quill
