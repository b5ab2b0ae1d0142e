#pragma once
// The launcher of this platform: posix_spawn, never a shell.
//
// What the program (the task's Path, taken as a whole) may be:
// - an executable file: it runs with the parameters' words; a script without a #! line runs
//   with /bin/sh, as a shell would run it;
// - a .desktop file: the command of its Exec= line runs, with the parameters' words after it,
//   in the folder of its Path= line when it has one (desktopentry.h);
// - a .sh file that is not executable: /bin/sh runs it with the parameters' words.
// The parameters are split as a shell splits words, with nothing expanded (shellwords.h).
//
// The started program gets a session of its own, /dev/null as standard input, as standard
// output and error a pipe into a file of its run (outputcapture.h; our own output when no
// folder was set or no pipe could be made) and none of our other descriptors, our current directory (unless Path=
// names another) and our environment,
// no blocked or ignored signals. It is never waited for: an event loop watches
// endedDescriptor() and calls reapFinished() when it becomes readable, so a program is
// collected as soon as it ends (childreaper.h), and the end listener learns how it ended.
//
// A start whose show value asks for a style (windowstyler.h) gets a startup notification id of
// its own in DESKTOP_STARTUP_ID and is handed to the window styler, when there is one; no
// other start inherits a DESKTOP_STARTUP_ID of ours.
//
// A program that cannot be started gives started = false and the reason; nothing is started.
// A path or parameters holding a NUL are refused rather than cut at it.
//
// Starts that are to come soon can be readied (prepare()), once the launcher knows where the
// starter program is: each gets a small process spawned ahead that waits to run its program
// (preparedstart.h). A request that comes with the same plan as
// a readied one, when launched, only releases that child, and launchAll() releases all of its
// requests' children before it waits for any of their programs to run, so that they load side
// by side. The checks of the program are made again at the start itself, and a request whose
// plan changed in between (another file, other words, another folder) is spawned afresh.

#include "platform/launch/childreaper.h"
#include "platform/launch/launcher.h"
#include "platform/launch/launchplan.h"
#include "platform/launch/outputcapture.h"
#include "platform/launch/preparedstart.h"
#include "platform/x11/windowstyler.h"

#include <optional>

namespace quill {

class PosixLauncher : public Launcher {
public:
    PosixLauncher();
    ~PosixLauncher() override;  // readied starts end without running anything
    PosixLauncher(const PosixLauncher &) = delete;
    PosixLauncher &operator=(const PosixLauncher &) = delete;

    LaunchResult launch(const LaunchRequest &request) override;
    std::vector<LaunchResult> launchAll(const std::vector<LaunchRequest> &requests) override;
    // Readies at most kMaxPrepared starts, for at most kPrepareBudget, and no more once the
    // system refuses a process.
    void prepare(const std::vector<LaunchRequest> &requests) override;
    std::size_t preparedCount() const { return prepared_.size(); }

    static constexpr std::size_t kMaxPrepared = 100;
    static constexpr std::chrono::milliseconds kPrepareBudget{300};
    void reapFinished() override { reaper_.reap(); }

    // Readable when a started program has ended; then call reapFinished().
    int endedDescriptor() const { return reaper_.descriptor(); }
    // Told of every started program that has ended and been collected, with the file of what
    // it printed.
    void setEndListener(ProgramEndListener listener) { endListener_ = std::move(listener); }
    // Where the files of what the programs print go; empty (the default) for our own output.
    void setOutputFolder(std::string folder) { capture_.setFolder(std::move(folder)); }
    // Readable when a started program's output waits; then call drainOutput().
    int outputDescriptor() const { return capture_.descriptor(); }
    void drainOutput() { capture_.drain(); }
    const OutputCapture &outputCapture() const { return capture_; }
    // The started programs that have not been collected yet.
    const std::vector<ChildReaper::Child> &running() const { return reaper_.children(); }
    // The starter program (quillmorrow-starter) that readied starts wait in; without one,
    // prepare() readies nothing and every start is spawned when it is asked for.
    void setStarter(std::string starter) { starter_ = std::move(starter); }
    // Gives the windows of the programs started from now on their style; nullptr for none.
    void setWindowStyler(WindowStyler *styler) { styler_ = styler; }

private:
    struct Prepared {
        LaunchRequest request;
        LaunchPlan plan;
        std::string startupId;  // empty for a start without a style
        int capture;            // the pipe its output goes to, or -1
        PreparedStart start;
    };
    struct Released {
        std::size_t index;  // of the request
        Prepared prepared;
        std::chrono::steady_clock::time_point startedAt;
    };

    LaunchResult spawnNow(const LaunchRequest &request, LaunchPlan plan);
    std::optional<Prepared> takePrepared(const LaunchRequest &request, const LaunchPlan &plan);
    LaunchResult finish(Released &released);
    void started(int processId, int capture, const LaunchRequest &request,
                 const std::string &startupId, std::chrono::steady_clock::time_point startedAt);
    void ended(ProgramEnd end);
    void drop(Prepared &&prepared);
    void dropAllPrepared();
    bool wantsStyle(const LaunchRequest &request) const;
    std::string startupIdFor(const LaunchRequest &request);
    std::string nextStartupId();

    ChildReaper reaper_;
    OutputCapture capture_;
    ProgramEndListener endListener_;
    std::string starter_;
    std::vector<Prepared> prepared_;
    WindowStyler *styler_ = nullptr;
    unsigned startCount_ = 0;
};

}  // namespace quill
