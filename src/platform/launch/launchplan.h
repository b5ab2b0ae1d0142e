#pragma once
// What the launcher runs for a request: the file to execute, its argument vector and the
// folder to run it in, worked out from the kind of program (see posixlauncher.h); or why
// nothing can run.

#include "platform/launch/launcher.h"

#include <string>
#include <vector>

namespace quill {

struct LaunchPlan {
    std::string file;
    std::vector<std::string> argv;
    std::string folder;  // empty: our current folder
    std::string error;

    bool operator==(const LaunchPlan &) const = default;
};

// Where a task's program is: a full path as it stands; a relative path with a slash in it
// (bin/backup, ./job.sh) from `settingsFolder`, the folder of the settings file that names it,
// never from our current folder, which another user may have filled; a bare name (backup) along
// PATH, as a shell's `command -v` finds it: the first executable regular file of that name in a
// folder of PATH (the system's own folders when PATH is unset or empty). A folder of PATH that
// is not a full path ("", ".", bin) is skipped, for the same reason as the current folder.
struct ProgramFile {
    std::string file;
    std::string error;  // why there is none, in words for the user
    explicit operator bool() const { return error.empty(); }
};
ProgramFile findTaskProgram(const std::string &program, const std::string &settingsFolder);

// The folder of `settingsFile` as a full path, for findTaskProgram.
std::string settingsFolderOf(const std::string &settingsFile);

// The plan for `request`, its program found by findTaskProgram in `settingsFolder`; an empty
// folder refuses a relative path with a slash.
LaunchPlan planLaunch(const LaunchRequest &request, const std::string &settingsFolder);

}  // namespace quill
