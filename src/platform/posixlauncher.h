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
// The started program gets a session of its own, /dev/null as standard input, our standard
// output and error and none of our other descriptors, our current directory (unless Path=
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

#include "platform/childreaper.h"
#include "platform/launcher.h"
#include "platform/windowstyler.h"

namespace quill {

class PosixLauncher : public Launcher {
public:
    LaunchResult launch(const LaunchRequest &request) override;
    void reapFinished() override { reaper_.reap(); }

    // Readable when a started program has ended; then call reapFinished().
    int endedDescriptor() const { return reaper_.descriptor(); }
    // Told of every started program that has ended and been collected.
    void setEndListener(ProgramEndListener listener) { reaper_.setListener(std::move(listener)); }
    // The started programs that have not been collected yet.
    const std::vector<ChildReaper::Child> &running() const { return reaper_.children(); }
    // Gives the windows of the programs started from now on their style; nullptr for none.
    void setWindowStyler(WindowStyler *styler) { styler_ = styler; }

private:
    std::string nextStartupId();

    ChildReaper reaper_;
    WindowStyler *styler_ = nullptr;
    unsigned startCount_ = 0;
};

}  // namespace quill
