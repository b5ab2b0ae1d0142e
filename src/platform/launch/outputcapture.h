#pragma once
// What started programs print: each start gets a pipe as its standard output and error, and
// this side drains the pipes into one bounded file per run, so that a program that writes
// without end can neither fill the disk nor block for long on a full pipe.
//
// The files live in one folder of the user's own (made 0700 when missing, refused when it is a
// link or another user's), one per run with output, mode 0600, named
//     <task number>-<YYYYMMDD-HHMMSS>-<process id, 7 digits>.out
// and made at the run's first byte, so that a start costs only its pipe and a run that prints
// nothing leaves no file. A file keeps the first fileBytes of the output; the rest is thrown
// away unread (spliced to /dev/null) and counted, and a last line says how much was left out.
// A pipe past its bound is no longer watched: a timer empties it twenty times a second, so a
// program that writes without end waits on its full pipe in between instead of keeping this
// process busy. Of each task's files the newest keptRuns stay.
//
// An event loop watches descriptor() and calls drain() when it becomes readable; each call does
// a bounded amount of work per pipe, so a flood of output never holds the loop for long. No Qt.

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>

namespace quill {

struct CaptureLimits {
    std::size_t fileBytes = 64 * 1024;  // of output kept per run
    std::size_t keptRuns = 5;           // files kept per task
    std::size_t maxOpen = 256;          // pipes drained at once; past that, no capture
};

class OutputCapture {
public:
    explicit OutputCapture(CaptureLimits limits = {});
    ~OutputCapture();
    OutputCapture(const OutputCapture &) = delete;
    OutputCapture &operator=(const OutputCapture &) = delete;

    // The folder the files go to; empty (the default) captures nothing.
    void setFolder(std::string folder) { folder_ = std::move(folder); }
    const std::string &folder() const { return folder_; }

    // A pipe for a start to come: `writeEnd` is what the program is to write to (close-on-exec;
    // the caller closes it as soon as the program or its starter has been spawned), `id` names
    // the pipe from then on. Both are -1 when there is no capture: then the program keeps our
    // own output.
    struct Pipe {
        int id = -1;
        int writeEnd = -1;
    };
    Pipe open();
    // The start made on pipe `id` at `startedAt` (which names its file): from now on what
    // process `processId` prints goes to a file of task `taskNo`.
    void started(int id, int processId, int taskNo, std::chrono::system_clock::time_point startedAt);
    // The start on pipe `id` will not be made.
    void drop(int id);

    // Moves what the pipes hold now into their files; never waits.
    void drain();
    // Process `processId` has ended: takes what it printed so far, and gives the path of its
    // file, or an empty text when it printed nothing. Its pipe stays drained until every
    // process that holds it (a program it left running) has closed it.
    std::string ended(int processId);
    // Readable while a pipe holds output or has been closed.
    int descriptor() const { return epoll_; }
    // The pipes still drained or waiting for their start.
    std::size_t openCount() const { return runs_.size() + pending_.size(); }
    static constexpr const char *kFileSuffix = ".out";

    // Why output could not be kept, when it could not (said on standard error once).
    const std::string &error() const { return error_; }

private:
    struct Run;
    void drainRun(Run &run, int rounds, bool restWhenFull);
    bool writeKept(Run &run, const char *bytes, std::size_t length);
    void rest(Run &run);
    void discardRestingRuns();
    void setRestTimer(bool on);
    void finish(Run &run);
    int openFile(Run &run);
    void pruneTask(int folder, int taskNo);
    void remember(const std::string &why);

    CaptureLimits limits_;
    std::string folder_;
    int epoll_ = -1;
    int discard_ = -1;    // /dev/null, where the cut output goes
    int restTimer_ = -1;  // in the epoll set: empty the full pipes
    bool restTimerOn_ = false;
    std::map<int, std::unique_ptr<Run>> pending_;  // by id (the read end), until started
    std::map<int, std::unique_ptr<Run>> runs_;     // by id, while drained
    std::string error_;
};

}  // namespace quill
