/*
 * Joins the launcher, the history recorder and the run policies into one loop. The recorder is
 * built on the launcher and the policy on the recorder, while outcomes and ends of programs come
 * back from the launcher straight to the policy.
 */
#include "app/run/runservices.h"

#include "app/ownfiles.h"
#include "store/history.h"
#include "platform/launch/processinfo.h"

namespace quill {

RunServices::RunServices(EventLoop &loop, const std::string &appDir, const std::string &settingsFile)
    : launcherWatch(loop, launcher),
      recorder(launcher, HistoryFile(historyFileFor(settingsFile)), clock),
      policy(recorder, clock, processAgeSeconds), policyTimer(loop, policy), logind(loop, policy)
{
    launcher.setClock(clock);
    // The policy takes the recorder in its constructor, so this link back can only be set once
    // both exist.
    recorder.setStartsThrough(&policy);
    launcher.setStarter(ownFilePath(appDir, kStarterName));
    launcher.setWindowStyler(&windowStyles);
    launcher.setEndListener([this](const ProgramEnd &end) { policy.recordEnd(end); });
    launcher.setOutputFolder(outputFolderFor(settingsFile));
    launcher.setSettingsFolder(settingsFolderOf(settingsFile));
    launcher.setOutcomeListener([this](const LaunchRequest &request, const LaunchResult &result) {
        policy.recordOutcome(request, result);
    });
}

// A request names its task by number and name; a table whose entry there holds another task
// gives it no policy.
void RunServices::usePolicies(const TaskTable &table)
{
    // Keeps a reference to `table`, which must live as long as the policy may ask.
    policy.setPolicies([&table](const LaunchRequest &request) {
        const auto no = static_cast<std::size_t>(request.taskNo);
        // Index 0 gets the default policy, and a negative number turns into a huge index that
        // fails the size check.
        if (no == 0 || no >= table.TaskName.size()
            || !IniDocument::sameName(table.TaskName[no], request.taskName))
            return RunPolicy{};
        return table.TaskPolicy[no];
    });
}

}  // namespace quill
