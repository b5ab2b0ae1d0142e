#pragma once
// The launcher of this platform: posix_spawn, never a shell.
//
// The program (the task's Path, taken as a whole) is found as launchplan.h says: a bare name
// along PATH, a relative path in the settings file's folder. What it may be:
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
// Starts that are due at a minute's boundary can be readied (readyStarts()), once the launcher
// knows where the starter program is: each gets a small process started ahead, given its
// go-ahead at once, that waits for the boundary on its own and runs its program then
// (readiedstart.h), however busy this process is at that moment. A request that comes, once
// its boundary has come, with a readied start is left to it: its result is pending, and how
// it went comes to the outcome listener as soon as the starter answers (the event loop
// watches outcomeDescriptor()). A request for a task whose entry changed after its start was
// readied withdraws that start when it still can and is spawned; when it cannot (the starter
// has claimed its exec) the readied start is the task's start, and nothing more is spawned. A readied start whose request is no longer listed is withdrawn
// if its boundary has not come; the checks of the program are made when it is readied, and
// made again for a request readied anew (another file, other words, another folder).

#include "platform/launch/childreaper.h"
#include "platform/launch/launcher.h"
#include "platform/launch/launchplan.h"
#include "platform/launch/outputcapture.h"
#include "platform/launch/readiedstart.h"
#include "platform/launch/readiedstarts.h"
#include "platform/launch/windowstyler.h"

#include <functional>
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
    // Readies every start of the list, up to kMaxReadied, however long that takes; one whose
    // starter the system refuses (too many processes) is spawned when it is asked for.
    // Readied starts that are still listed, with the same plan, stay as they are.
    void readyStarts(const std::vector<LaunchRequest> &requests,
                     std::chrono::system_clock::time_point boundary) override;
    // Readied starts whose starters have not answered yet.
    std::size_t readiedCount() const { return readied_.waiting(); }

    std::vector<bool> takeReadied(const std::vector<LaunchRequest> &requests) override;

    static constexpr std::size_t kMaxReadied = 500;
    // Collects the answers of readied starts, then the ended programs.
    void reapFinished() override;

    // Readable when a started program has ended; then call reapFinished().
    int endedDescriptor() const { return reaper_.descriptor(); }
    // Told of every started program that has ended and been collected, with the file of what
    // it printed.
    void setEndListener(ProgramEndListener listener) { endListener_ = std::move(listener); }
    // Where the files of what the programs print go; empty (the default) for our own output.
    void setOutputFolder(std::string folder) { capture_.setFolder(std::move(folder)); }
    // The folder of the settings file, which a relative Path= is taken from (launchplan.h);
    // without one (the default) such a Path= is refused.
    void setSettingsFolder(std::string folder) { settingsFolder_ = std::move(folder); }
    // Readable when a started program's output waits; then call drainOutput().
    int outputDescriptor() const { return capture_.descriptor(); }
    void drainOutput() { capture_.drain(); }
    const OutputCapture &outputCapture() const { return capture_; }
    // Readable when a readied start has an answer, or has not answered in time; then call
    // reapFinished().
    int outcomeDescriptor() const { return readied_.descriptor(); }
    // Told how each pending start went: started (with the program's process id), or not and
    // why. A start that came only after its minute had passed is not told.
    using OutcomeListener = std::function<void(const LaunchRequest &, const LaunchResult &)>;
    void setOutcomeListener(OutcomeListener listener) { outcomeListener_ = std::move(listener); }
    // The started programs that have not been collected yet.
    const std::vector<ChildReaper::Child> &running() const { return reaper_.children(); }
    // The starter program (quillmorrow-starter) that readied starts wait in; without one,
    // readyStarts() readies nothing and every start is spawned when it is asked for.
    void setStarter(std::string starter) { starter_ = std::move(starter); }
    // Gives the windows of the programs started from now on their style; nullptr for none.
    void setWindowStyler(WindowStyler *styler) { styler_ = styler; }
    // The wall clock readied starts aim at their boundaries on, and spawned starts and the
    // ends of programs are stamped with (Clock::wallNow); the system's until set. `clock` must
    // outlive the launcher, and its wallNow() be safe to call from the reaper's thread.
    void setClock(const Clock &clock)
    {
        readied_.setClock(clock);
        reaper_.setClock(clock);
    }

private:
    std::vector<std::optional<int>> pairWithReadied(const std::vector<LaunchRequest> &requests);
    LaunchResult spawnNow(const LaunchRequest &request, LaunchPlan plan);
    bool ready(const LaunchRequest &request, LaunchPlan plan, std::chrono::system_clock::time_point boundary);
    void collectOutcomes();
    LaunchResult outcomeOf(const ReadiedStarts::Answer &answer);
    void started(int processId, int capture, const LaunchRequest &request,
                 const std::string &startupId, std::chrono::steady_clock::time_point startedAt,
                 std::chrono::system_clock::time_point startedOnTheWall);
    void ended(ProgramEnd end);
    bool wantsStyle(const LaunchRequest &request) const;
    std::string startupIdFor(const LaunchRequest &request);
    std::string nextStartupId();

    ChildReaper reaper_;
    OutputCapture capture_;
    ProgramEndListener endListener_;
    std::string starter_;
    std::string settingsFolder_;
    ReadiedStarts readied_;
    OutcomeListener outcomeListener_;
    WindowStyler *styler_ = nullptr;
    unsigned startCount_ = 0;
};

}  // namespace quill
