#pragma once
// The command line's acts on one named task: --pause NAME and --resume NAME change the task's
// Paused key in the settings file (every running copy reloads the file when it changes), and
// --run NAME starts the task now, as "&Run Task" does, whatever its rule and even when it is
// paused. Names are matched as the settings file matches them (ASCII case ignored). Each
// returns the exit status: 0, or 1 with one line on standard error (no such task, a file
// that cannot be written, a program that cannot be started).

#include <string>

namespace quill {

int setPausedFromCommandLine(const std::string &settingsFile, const std::string &name, bool paused);

// The start and the program's end go to the history as any start's do, and a failure gets
// its notice, as a start from the window's does (the notices module is found from `appDir`).
// The command returns once the program has started; a small process of its own, in a session
// of its own and holding none of the caller's descriptors, waits for the program's end to
// record it, and stays while the notice of a failure may still be chosen.
int runFromCommandLine(const std::string &settingsFile, const std::string &name,
                       const std::string &appDir);

// Ends the running program of the task as StopAfter does (SIGTERM to its process group, then
// SIGKILL if it is still there kStopGrace later), whichever copy started it; the history
// records "stopped by the user". Waits until it has gone. A task that runs no program now is
// said in one line, with status 1.
int stopFromCommandLine(const std::string &settingsFile, const std::string &name);

}  // namespace quill
