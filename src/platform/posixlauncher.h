#pragma once
// The launcher of this platform: posix_spawn, never a shell.
//
// What the program (the task's Path, taken as a whole) may be:
// - an executable file: it runs with the parameters' words;
// - a .desktop file: the command of its Exec= line runs, with the parameters' words after it;
// - a .sh file that is not executable: /bin/sh runs it with the parameters' words.
// The parameters are split as a shell splits words, with nothing expanded (shellwords.h).
//
// The started program gets a session of its own, /dev/null as standard input, our standard
// output and error and none of our other descriptors, our current directory and environment,
// no blocked or ignored signals. It is never waited for: programs that have ended are
// collected by reapFinished() and at the next launch, so none lingers as a zombie; only the
// children this launcher started are waited for, never those of other code.
//
// A program that cannot be started gives started = false and the reason; nothing is started.
// A path or parameters holding a NUL are refused rather than cut at it.

#include "platform/launcher.h"

#include <vector>

namespace quill {

class PosixLauncher : public Launcher {
public:
    struct StartedProgram {
        int processId = 0;
        int showValue = 0;  // kept for applying to the program's first window
    };

    LaunchResult launch(const LaunchRequest &request) override;
    void reapFinished() override;

    // The started programs that have not been collected yet.
    const std::vector<StartedProgram> &running() const { return running_; }

private:
    std::vector<StartedProgram> running_;
};

}  // namespace quill
