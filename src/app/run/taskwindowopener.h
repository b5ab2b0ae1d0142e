#pragma once
// How a windowless copy answers a notice's default action: it asks the copy with the window,
// if one runs, to show it with the task selected ("show N" on the window socket); otherwise it
// starts the windowed program for the same settings file and asks it once it listens.
//
// All of it happens on a thread of its own, so the event loop of the scheduling copy never
// waits on another copy; a second request while one is under way is dropped.

#include <atomic>
#include <string>
#include <thread>

namespace quill {

class TaskWindowOpener {
public:
    // A window is started as this program's own executable.
    explicit TaskWindowOpener(std::string settingsFile);
    ~TaskWindowOpener();  // stops looking for a window that is still starting
    TaskWindowOpener(const TaskWindowOpener &) = delete;
    TaskWindowOpener &operator=(const TaskWindowOpener &) = delete;

    // Returns at once.
    void show(int taskNo);
    // Waits until the window of the last show() has been asked, or given up on.
    void finish();

private:
    void showNow(int taskNo, std::stop_token stop);

    std::string settingsFile_;
    std::string program_;
    std::atomic<bool> busy_ = false;
    std::jthread worker_;
};

// Starts `program` --settings `settingsFile` as a process that is not our child (so that none
// is left to collect), in a session of its own, with standard input from /dev/null and none of
// our descriptors but standard output and error. False when it could not be started.
bool startDetached(const std::string &program, const std::string &settingsFile);

}  // namespace quill
