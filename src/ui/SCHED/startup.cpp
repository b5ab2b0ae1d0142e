/*
 * Start-up runs as three separately trapped steps, so a throw in one leaves its own work undone
 * and the next still runs. The load comes last and works on the state the first two have set.
 */
#include "ui/SCHED/startup.h"

#include "platform/files/errorlog.h"
#include "platform/launch/processinfo.h"
#include "platform/ini/profile.h"
#include "store/taskfile.h"

#include <exception>

namespace quill {
namespace {

// Runs one step; an exception leaves that step only, as the log's only trace.
template <typename Step>
void trapped(Step step)
{
    try {
        step();
    } catch (const std::exception &error) {
        appendLogLine(std::string("Error: ") + error.what());
    }
}

void loadAndLog(AppState &state, TaskListView &list)
{
    // One log object spans the loop, so its limit on lines counts the problems of the whole load
    // together.
    ErrorLog log;
    for (const LoadProblem &problem : LoadTasks(state, list))
        log.append(startUpLogLine(problem));
}

}  // namespace

std::string startUpLogLine(const LoadProblem &problem)
{
    if (problem.code != 0)
        return "Error Code: " + std::to_string(problem.code);
    return "Error: " + problem.detail;
}

void startUp(AppState &state, TaskListView &list, const std::string &appDir)
{
    trapped([&] { state.AppDir = withTrailingSlash(appDir); });
    trapped([&] {
        state.AmericanDates = GetPrivateProfileInt(kGeneral, "American", 0, state.settingsFile());
    });
    trapped([&] { loadAndLog(state, list); });
}

}  // namespace quill
