/*
 * Fills the application state in three guarded steps: the directory, the date order, then the
 * tasks. A step that throws a standard exception costs one log line, and the next still runs. The
 * date order is set before LoadTasks, which receives it in the state.
 */
#include "minute/startup.h"

#include "platform/files/errorlog.h"
#include "platform/launch/processinfo.h"
#include "platform/ini/profile.h"
#include "store/dateorder.h"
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

}  // namespace

std::string startUpLogLine(const LoadProblem &problem)
{
    if (problem.code != 0)
        return "Error Code: " + std::to_string(problem.code) + ": " + problem.detail;
    return "Error: " + problem.detail;
}

void tellLoadProblems(const std::vector<LoadProblem> &problems)
{
    ErrorLog log;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        // Standard error stops at the limit here, while the log is handed every problem.
        if (i < ErrorLog::kDefaultMaxLines)
            writeStandardErrorLine("quillmorrow: " + problems[i].detail);
        log.append(startUpLogLine(problems[i]));
    }
    // Three problems over the limit are told as 3 more; at exactly the limit nothing is added.
    if (problems.size() > ErrorLog::kDefaultMaxLines)
        writeStandardErrorLine("quillmorrow: " + std::to_string(problems.size() - ErrorLog::kDefaultMaxLines)
                               + " more problems are not said");
}

std::vector<LoadProblem> startUp(AppState &state, TaskListView &list, const std::string &appDir)
{
    // Declared outside the steps, so a loaded list is still returned when telling it throws; it
    // stays empty when LoadTasks itself throws.
    std::vector<LoadProblem> problems;
    trapped([&] { state.AppDir = withTrailingSlash(appDir); });
    trapped([&] {
        state.AmericanDates = dateOrderOf(readProfile(state.settingsFile()));
    });
    trapped([&] {
        problems = LoadTasks(state, list);
        tellLoadProblems(problems);
    });
    return problems;
}

}  // namespace quill
