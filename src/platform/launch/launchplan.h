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

LaunchPlan planLaunch(const LaunchRequest &request);

}  // namespace quill
