/*
 * Turns task numbers into launch requests and hands them to the launcher as one batch. Both
 * RunTask forms end in RunTasks, which builds all requests from a single settings snapshot before
 * anything starts, then pairs results with requests by position to report failures.
 */
#include "scheduler/runtask.h"

#include "platform/files/errorlog.h"
#include "platform/ini/profile.h"
#include "store/taskfile.h"

#include <cstdio>

namespace quill {
namespace {

// WinStyle 1 to 5 as the launcher's show values; code 5 is 6, not 5.
int showValueOf(int winStyle)
{
    // WinStyle 5 reads index 4 and gives 6; 0 or 9 lies outside the range and gives 0 without
    // touching the table.
    static constexpr int kShowValues[] = {1, 2, 3, 4, 6};
    return winStyle >= 1 && winStyle <= 5 ? kShowValues[winStyle - 1] : 0;
}

std::string commandLineOf(const std::string &path, const std::string &cmdLine)
{
    return cmdLine.empty() ? path : path + " " + cmdLine;
}

}  // namespace

void reportStartFailure(int taskNo, const std::string &name, const std::string &reason)
{
    const std::string line =
        "Could not start task " + std::to_string(taskNo) + " (" + name + "): " + reason;
    // The log writes the line to standard error itself when it cannot take it.
    if (appendLogLine(line))
        writeStandardErrorLine(line);
}

LaunchResult RunTask(const AppState &state, int taskNo, Launcher &launcher)
{
    return RunTask(readProfile(state.settingsFile()), taskNo, launcher);
}

LaunchResult RunTask(const IniDocument &doc, int taskNo, Launcher &launcher)
{
    // One request goes in, and front() relies on the launcher giving back a result for it.
    return RunTasks(doc, {taskNo}, launcher).front();
}

std::vector<LaunchResult> RunTasks(const IniDocument &doc, const std::vector<int> &taskNos,
                                   Launcher &launcher)
{
    std::vector<LaunchRequest> requests;
    for (const int taskNo : taskNos)
        requests.push_back(launchRequestOf(doc, taskNo));
    std::vector<LaunchResult> results = launcher.launchAll(requests);
    // A skipped start is no failure and goes unreported. The launcher must keep the order of the
    // requests, or a failure would be logged under another task's name.
    for (std::size_t i = 0; i < results.size(); ++i)
        if (!results[i].started && !results[i].skipped)
            reportStartFailure(requests[i].taskNo, requests[i].taskName, results[i].reason);
    return results;
}

LaunchRequest launchRequestOf(const IniDocument &doc, int taskNo)
{
    // The name comes first because it is also the section holding the task's other keys.
    const std::string name = profileString(doc, kGeneral, taskKey(taskNo), "", kTextCapacity);
    LaunchRequest request;
    request.program = profileString(doc, name, "Path", "", kTextCapacity);
    request.parameters = profileString(doc, name, "CmdLine", "", kTextCapacity);
    request.commandLine = commandLineOf(request.program, request.parameters);
    request.showValue = showValueOf(profileInt(doc, name, "WinStyle", 1));
    request.taskNo = taskNo;
    request.taskName = name;
    return request;
}

}  // namespace quill
